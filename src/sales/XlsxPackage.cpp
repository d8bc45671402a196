/*
 * Reads an xlsx archive into named in-memory parts, parses the parts being edited with pugixml,
 * and zips them back into a new archive. readArchive, or newWorkbookParts for a new workbook,
 * fills the part list; loadWorkbook then follows the package relationships to the workbook and its
 * own relationships. sheetPart maps a sheet name to its part, and recalculateOnLoad sets the
 * workbook to recalculate fully and drops the calculation chain. store writes a changed Xml back
 * into its Part, so each edited document must be stored before buildArchive, which zips only the
 * part list. The path helpers resolve relationship targets against the folder of the part that
 * holds them.
 */
#include "XlsxPackage.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <zip.h>

namespace Xlsx {
namespace {

// The local name relationshipId looks for, after any namespace prefix.
const char* const kRelationshipsNamespaceId = "id";

// parse_declaration keeps the file's own XML declaration as a node, so store writes it back even
// though it asks pugixml to add none; parse_ws_pcdata keeps whitespace-only text, such as a cell
// text of one space, which the default flags would drop.
constexpr unsigned kParseFlags =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata;

} // namespace

// The relationship id attribute (r:id) of a workbook's sheet entry, whatever its prefix.
QString relationshipId(const pugi::xml_node& node) {
    // Only prefixed attributes are tried, so a plain "id" attribute never matches; the first
    // prefixed one whose local name is "id" wins.
    for (pugi::xml_attribute a : node.attributes()) {
        const char* name = a.name();
        if (std::strchr(name, ':') && std::strcmp(localName(name), kRelationshipsNamespaceId) == 0)
            return QString::fromUtf8(a.value());
    }
    return {};
}

// The part's folder with its trailing slash: "xl/workbook.xml" gives "xl/", a name with no slash
// gives an empty string, that is, the package root.
QString folderOf(const QString& part) {
    const int slash = part.lastIndexOf('/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

// Where a part's relationships live: "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; with no
// slash, mid(0) keeps the whole name, so "a.xml" gives "_rels/a.xml.rels".
QString relationshipsPartOf(const QString& part) {
    const int slash = part.lastIndexOf('/');
    return folderOf(part) + QStringLiteral("_rels/") + part.mid(slash + 1) +
           QStringLiteral(".rels");
}

// A target starting with '/' is taken from the package root; any other is relative to the source
// part's folder, so "worksheets/sheet1.xml" from "xl/workbook.xml" becomes
// "xl/worksheets/sheet1.xml", and cleanPath folds any "../".
QString resolveTarget(const QString& sourcePart, const QString& target) {
    if (target.startsWith('/'))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(folderOf(sourcePart) + target);
}

// Relationship types are matched by their last segment, whatever namespace URI precedes it.
bool typeEndsWith(const pugi::xml_node& rel, const char* suffix) {
    return attr(rel, "Type").endsWith(QLatin1String(suffix));
}

// Linear and case-insensitive, since the archive's entry names need not match the case a
// relationship target uses; -1 when no part has the name.
int Package::partIndex(const QString& name) const {
    for (int i = 0; i < parts.size(); ++i)
        if (parts.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Parses a part into xml and reports in `error` when it is missing or unreadable.
bool Package::load(Xml& xml, const QString& name) {
    const int i = partIndex(name);
    if (i < 0) {
        error = QStringLiteral("El libro %1 no contiene la parte %2.")
                    .arg(QDir::toNativeSeparators(path), name);
        return false;
    }
    // The name is copied from the stored part, not from the argument, so store later finds the
    // part under the spelling the archive used.
    xml.name = parts.at(i).name;
    xml.changed = false;
    const QByteArray& data = parts.at(i).data;
    const pugi::xml_parse_result parsed =
        xml.doc.load_buffer(data.constData(), size_t(data.size()), kParseFlags);
    if (!parsed) {
        error = QStringLiteral("El libro %1 tiene la parte %2 dañada.")
                    .arg(QDir::toNativeSeparators(path), name);
        return false;
    }
    return true;
}

void Package::store(Xml& xml) {
    // Unchanged documents are skipped, so their parts keep the bytes as read.
    if (!xml.changed)
        return;
    struct Writer : pugi::xml_writer {
        QByteArray out;
        void write(const void* data, size_t size) override {
            out.append(static_cast<const char*>(data), qsizetype(size));
        }
    } writer;
    // format_raw writes without indentation, so no whitespace is added between elements.
    xml.doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    // Relies on the part still being in `parts` under xml.name.
    parts[partIndex(xml.name)].data = writer.out;
    xml.changed = false;
}

// The package relationships are only needed here to find the workbook, so they stay in a local
// document.
bool Package::loadWorkbook() {
    Xml packageRels;
    if (!load(contentTypes, QStringLiteral("[Content_Types].xml")) ||
        !load(packageRels, QStringLiteral("_rels/.rels")))
        return false;
    QString workbookPart;
    // When several relationships point to an office document, the last one wins; with no parent
    // part, the target resolves from the package root.
    for (pugi::xml_node rel : packageRels.doc.document_element().children())
        if (isNamed(rel, "Relationship") && typeEndsWith(rel, "/officeDocument"))
            workbookPart = resolveTarget(QString(), attr(rel, "Target"));
    return !workbookPart.isEmpty() && load(workbook, workbookPart) &&
           load(workbookRels, relationshipsPartOf(workbookPart));
}

// Empty when no sheet has the name; names compare case-insensitively and the last match's
// relationship id is used.
QString Package::sheetPart(const QString& name) const {
    const pugi::xml_node sheets = childNamed(workbook.doc.document_element(), "sheets");
    QString id;
    for (pugi::xml_node s : sheets.children())
        if (isNamed(s, "sheet") && attr(s, "name").compare(name, Qt::CaseInsensitive) == 0)
            id = relationshipId(s);
    QString target;
    // With no id found, no relationship can match, so the result stays empty.
    for (pugi::xml_node rel : workbookRels.doc.document_element().children())
        if (!id.isEmpty() && isNamed(rel, "Relationship") && attr(rel, "Id") == id &&
            typeEndsWith(rel, "/worksheet"))
            target = resolveTarget(workbook.name, attr(rel, "Target"));
    return target;
}

void Package::recalculateOnLoad() {
    pugi::xml_node root = workbook.doc.document_element();
    pugi::xml_node calcPr = childNamed(root, "calcPr");
    if (!calcPr) {
        // calcPr follows these elements in the workbook's fixed element order.
        static const char* const before[] = {
            "fileVersion",        "fileSharing",        "workbookPr",
            "workbookProtection", "bookViews",          "sheets",
            "functionGroups",     "externalReferences", "definedNames"};
        // The last of the listed siblings present, so calcPr lands after it; with none of them
        // present it becomes the first child.
        pugi::xml_node after;
        for (pugi::xml_node child : root.children())
            for (const char* name : before)
                if (isNamed(child, name))
                    after = child;
        // Created with the root's own prefix, so a workbook written with "x:" elements gets
        // "x:calcPr".
        const std::string name = nameLike(root, "calcPr");
        calcPr =
            after ? root.insert_child_after(name.c_str(), after) : root.prepend_child(name.c_str());
    }
    // Set whether calcPr was found or created, and the workbook marked changed so store writes it.
    setAttr(calcPr, "fullCalcOnLoad", QStringLiteral("1"));
    workbook.changed = true;

    // The calculation chain is only a cache of the order of the last calculation.
    pugi::xml_node rels = workbookRels.doc.document_element();
    // Only the first calcChain relationship is handled; its relationship, its part and its
    // content-type override are all removed so the three stay in agreement.
    for (pugi::xml_node rel : rels.children()) {
        if (!isNamed(rel, "Relationship") || !typeEndsWith(rel, "/calcChain"))
            continue;
        const QString chain = resolveTarget(workbook.name, attr(rel, "Target"));
        rels.remove_child(rel);
        workbookRels.changed = true;
        const int index = partIndex(chain);
        if (index >= 0)
            parts.remove(index);
        pugi::xml_node types = contentTypes.doc.document_element();
        for (pugi::xml_node o : types.children()) {
            if (isNamed(o, "Override") &&
                attr(o, "PartName").compare('/' + chain, Qt::CaseInsensitive) == 0) {
                types.remove_child(o);
                contentTypes.changed = true;
                break;
            }
        }
        // Removing the node the loop stands on ends the walk: each break leaves before the loop
        // steps on from a removed node.
        break;
    }
}

// Reads every entry of the archive into a Part, in archive order; any failure stops the loop and
// sets `error`.
bool Package::readArchive(const QString& file) {
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &code);
    if (!archive) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        error = QStringLiteral("No se pudo abrir la plantilla %1: %2")
                    .arg(QDir::toNativeSeparators(file),
                         QString::fromLocal8Bit(zip_error_strerror(&ze)));
        zip_error_fini(&ze);
        return false;
    }
    bool ok = true;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; ok && i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // An entry whose size or name libzip cannot give stops the read.
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            !(st.valid & ZIP_STAT_NAME)) {
            ok = false;
            break;
        }
        Part part;
        part.name = QString::fromUtf8(st.name);
        part.data.resize(qsizetype(st.size));
        zip_file_t* entry = zip_fopen_index(archive, zip_uint64_t(i), 0);
        // The whole entry must come back in one read; an empty entry reads 0 bytes and still
        // counts as read.
        ok = entry && zip_fread(entry, part.data.data(), st.size) == zip_int64_t(st.size);
        if (entry)
            zip_fclose(entry);
        if (ok)
            parts.append(part);
    }
    if (!ok)
        error =
            QStringLiteral("No se pudo leer la plantilla %1: %2")
                .arg(QDir::toNativeSeparators(file), QString::fromLocal8Bit(zip_strerror(archive)));
    // The archive was opened read-only, so it is closed without writing anything.
    zip_discard(archive);
    return ok;
}

// The whole archive built in memory; empty with `error` set on failure.
QByteArray Package::buildArchive() {
    // libzip writes the archive into a growable memory buffer instead of a file; the bytes are
    // read back out of it after zip_close.
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &ze) : nullptr;
    if (!archive) {
        error = QString::fromLocal8Bit(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        if (buffer)
            zip_source_free(buffer);
        return {};
    }
    zip_error_fini(&ze);
    // zip_open_from_source takes the buffer over and zip_close would free it; this extra reference
    // keeps it alive for reading afterwards, and the zip_source_free calls below drop that
    // reference.
    zip_source_keep(buffer);
    bool ok = true;
    for (const Part& part : parts) {
        // With no free flag libzip does not own the bytes: each part's data is read at zip_close,
        // so `parts` must stay untouched until then.
        zip_source_t* source =
            zip_source_buffer(archive, part.data.constData(), zip_uint64_t(part.data.size()), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, part.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8)
                   : -1;
        if (index < 0) {
            if (source)
                zip_source_free(source);
            ok = false;
            break;
        }
        // libzip compresses at the slowest level by default, which took most of the writing
        // of a year's report; the fastest one makes the file about a quarter larger.
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    }
    // zip_close is where the entries are actually compressed and written into the buffer.
    if (!ok || zip_close(archive) != 0) {
        error = QString::fromLocal8Bit(zip_strerror(archive));
        zip_discard(archive);
        zip_source_free(buffer);
        return {};
    }
    QByteArray out;
    // The finished archive's size is found by seeking to the end of the buffer, then the whole of
    // it is read in one call; a short read leaves `out` empty.
    if (zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        if (size > 0) {
            out.resize(qsizetype(size));
            if (zip_source_read(buffer, out.data(), zip_uint64_t(size)) != size)
                out.clear();
        }
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    if (out.isEmpty())
        error = QStringLiteral("no se pudo armar el archivo");
    return out;
}
// The parts of a new workbook with one empty sheet per name. For {"Ventas", "Gastos"}, the sheets
// are xl/worksheets/sheet1.xml and sheet2.xml with sheetId and relationship ids rId1 and rId2, and
// styles takes rId3. Each sheet sets columns 1 to 16 to a width of 20.
QVector<Package::Part> newWorkbookParts(const QStringList& sheetNames) {
    const QString main =
        QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    const QString relations =
        QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    const QString package =
        QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
    const QString types =
        QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.");
    const QString declaration =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");

    QString contentTypes =
        declaration +
        QStringLiteral("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                       "content-types\">"
                       "<Default Extension=\"rels\" ContentType=\"application/"
                       "vnd.openxmlformats-package.relationships+xml\"/>"
                       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                       "<Override PartName=\"/xl/workbook.xml\" ContentType=\"%1sheet.main+xml\"/>"
                       "<Override PartName=\"/xl/styles.xml\" ContentType=\"%1styles+xml\"/>")
            .arg(types);
    QString sheets;
    QString workbookRels =
        declaration + QStringLiteral("<Relationships xmlns=\"%1\">").arg(package);
    QVector<Package::Part> parts;
    // Content-type overrides, workbook sheet entries, relationships and sheet parts are built
    // together so that sheet number i+1 matches across all four.
    for (int i = 0; i < sheetNames.size(); ++i) {
        const QString number = QString::number(i + 1);
        contentTypes += QStringLiteral("<Override PartName=\"/xl/worksheets/sheet%1.xml\""
                                       " ContentType=\"%2worksheet+xml\"/>")
                            .arg(number, types);
        sheets += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>")
                      .arg(sheetNames.at(i).toHtmlEscaped(), number);
        workbookRels += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2/worksheet\""
                                       " Target=\"worksheets/sheet%1.xml\"/>")
                            .arg(number, relations);
        parts.append(
            {QStringLiteral("xl/worksheets/sheet%1.xml").arg(number),
             (declaration + QStringLiteral("<worksheet xmlns=\"%1\"><cols><col min=\"1\" max=\"16\""
                                           " width=\"20\" customWidth=\"1\"/></cols>"
                                           "<sheetData/></worksheet>")
                                .arg(main))
                 .toUtf8()});
    }
    contentTypes += QStringLiteral("</Types>");
    workbookRels += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2/styles\""
                                   " Target=\"styles.xml\"/></Relationships>")
                        .arg(QString::number(sheetNames.size() + 1), relations);
    const QString workbook =
        declaration +
        QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"%2\"><sheets>%3</sheets></workbook>")
            .arg(main, relations, sheets);
    const QString styles =
        declaration +
        QStringLiteral(
            "<styleSheet xmlns=\"%1\">"
            "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
            "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
            "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
            "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/>"
            "</border></borders>"
            "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\""
            " borderId=\"0\"/></cellStyleXfs>"
            "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\""
            " borderId=\"0\" xfId=\"0\"/></cellXfs>"
            "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\""
            " builtinId=\"0\"/></cellStyles></styleSheet>")
            .arg(main);
    // Prepended in reverse order, so the archive lists [Content_Types].xml first, then the package
    // relationships, the workbook, its relationships and styles, and the sheets last.
    parts.prepend({QStringLiteral("xl/styles.xml"), styles.toUtf8()});
    parts.prepend({QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRels.toUtf8()});
    parts.prepend({QStringLiteral("xl/workbook.xml"), workbook.toUtf8()});
    parts.prepend(
        {QStringLiteral("_rels/.rels"),
         (declaration + QStringLiteral("<Relationships xmlns=\"%1\"><Relationship Id=\"rId1\""
                                       " Type=\"%2/officeDocument\" Target=\"xl/workbook.xml\"/>"
                                       "</Relationships>")
                            .arg(package, relations))
             .toUtf8()});
    parts.prepend({QStringLiteral("[Content_Types].xml"), contentTypes.toUtf8()});
    return parts;
}

} // namespace Xlsx
