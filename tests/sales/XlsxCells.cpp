/*
 * Reads an xlsx workbook back into memory for tests, using libzip for the archive and pugixml for
 * its XML parts. The constructor unzips every entry into m_parts, follows `_rels/.rels` to the
 * workbook, and uses the workbook's relationships to find the named sheet, the shared strings and
 * the styles. It then turns each sheet cell into a Cell keyed by its reference. The style tables
 * (m_numberFormats, m_formatCodes) are filled before the cells are read, because styleShowsDate
 * depends on them to tell dates from numbers. writeZip is the reverse of readZip: it packs entries
 * back into an archive.
 */
#include "XlsxCells.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cstring>
#include <pugixml.hpp>
#include <sstream>
#include <zip.h>

namespace {

// Strips a namespace prefix, so "x:sheet" gives "sheet"; a name without a colon comes back
// unchanged.
const char* local(const char* name) {
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

// Matching on the local name lets prefixed and unprefixed elements be treated alike.
bool named(const pugi::xml_node& n, const char* name) {
    return n.type() == pugi::node_element && std::strcmp(local(n.name()), name) == 0;
}

// Returns the first element child with that local name, or an empty pugi node; reading attributes
// or text from an empty node yields empty strings or zero, so callers can chain on it without a
// check.
pugi::xml_node child(const pugi::xml_node& n, const char* name) {
    for (pugi::xml_node c : n.children())
        if (named(c, name))
            return c;
    return {};
}

// Replaces each `_xHHHH_` escape with that UTF-16 unit and keeps the text around it: "A_x0041_B"
// becomes "AAB". Text without escapes is returned unchanged.
QString decode(const QString& text) {
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    int from = 0;
    auto it = escape.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        out += QChar(ushort(m.captured(1).toUInt(nullptr, 16)));
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

// The text of a string item: its own <t>, or the <t> of each run; phonetic hints are left out.
QString itemText(const pugi::xml_node& item) {
    QString text;
    for (pugi::xml_node c : item.children()) {
        if (named(c, "t"))
            text += QString::fromUtf8(c.text().get());
        else if (named(c, "r"))
            text += QString::fromUtf8(child(c, "t").text().get());
    }
    // The escapes are decoded once, on the joined text of all runs.
    return decode(text);
}

// parse_ws_pcdata keeps text nodes made only of whitespace, so a `<t>` holding only spaces keeps
// them. Empty or malformed data returns false.
bool load(pugi::xml_document& doc, const QByteArray& data) {
    return bool(doc.load_buffer(data.constData(), size_t(data.size()),
                                pugi::parse_default | pugi::parse_ws_pcdata));
}

// A target that starts with '/' is taken from the package root. Any other target is relative to
// the folder of `from`: "xl/workbook.xml" with "worksheets/sheet1.xml" gives
// "xl/worksheets/sheet1.xml". With an empty `from`, slash is -1 and the target is only cleaned.
QString resolve(const QString& from, const QString& target) {
    if (target.startsWith('/'))
        return target.mid(1);
    const int slash = from.lastIndexOf('/');
    return QDir::cleanPath(from.left(slash + 1) + target);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; a part with no folder gives
// "_rels/name.rels".
QString relsOf(const QString& part) {
    const int slash = part.lastIndexOf('/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) +
           QStringLiteral(".rels");
}

// Columns are read as bijective base 26: "AB12" gives A=1, then 1*26+2 = 28, and row 12. Lowercase
// letters or '$' fail the match.
bool parseRef(const QString& ref, int* col, int* row) {
    static const QRegularExpression p(QStringLiteral("^([A-Z]+)([0-9]+)$"));
    const auto m = p.match(ref);
    if (!m.hasMatch())
        return false;
    *col = 0;
    for (QChar ch : m.captured(1))
        *col = *col * 26 + ch.unicode() - 'A' + 1;
    *row = m.captured(2).toInt();
    return true;
}

} // namespace

// Each buffer is sized from the entry's stat. An entry that cannot be opened keeps a zero-filled
// buffer of that size. If the archive itself cannot be opened, the map is empty.
QMap<QString, QByteArray> readZip(const QString& path) {
    QMap<QString, QByteArray> entries;
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!z)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        QByteArray data(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (f) {
            zip_fread(f, data.data(), st.size);
            zip_fclose(f);
        }
        entries.insert(QString::fromUtf8(st.name), data);
    }
    // The archive was opened read-only, so it is discarded rather than closed.
    zip_discard(z);
    return entries;
}

// The sources point into the callers' buffers without copying them, and libzip reads them at
// zip_close, so the map must stay unchanged until this returns. ZIP_TRUNCATE replaces any existing
// file at that path.
bool writeZip(const QString& path, const QMap<QString, QByteArray>& entries) {
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
        return false;
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        zip_source_t* s =
            zip_source_buffer(z, it.value().constData(), zip_uint64_t(it.value().size()), 0);
        if (zip_file_add(z, it.key().toUtf8().constData(), s, 0) < 0) {
            zip_source_free(s);
            // After a failed add, the source is freed and the archive is dropped without writing.
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

XlsxCells::XlsxCells(const QString& path, const QString& sheetName) {
    m_parts = readZip(path);
    if (m_parts.isEmpty()) {
        m_error = QStringLiteral("not a zip archive: ") + path;
        return;
    }
    pugi::xml_document rootRels;
    // If several relationships have the officeDocument type, the last one wins. If there is none,
    // workbookPart stays empty, the load below fails, and the error is "no workbook".
    load(rootRels, m_parts.value(QStringLiteral("_rels/.rels")));
    QString workbookPart;
    for (pugi::xml_node r : rootRels.document_element().children())
        if (QString::fromUtf8(r.attribute("Type").value())
                .endsWith(QLatin1String("/officeDocument")))
            workbookPart = resolve(QString(), QString::fromUtf8(r.attribute("Target").value()));
    pugi::xml_document workbook;
    pugi::xml_document rels;
    if (!load(workbook, m_parts.value(workbookPart)) ||
        !load(rels, m_parts.value(relsOf(workbookPart)))) {
        m_error = QStringLiteral("no workbook");
        return;
    }
    const pugi::xml_node calc = child(workbook.document_element(), "calcPr");
    // A missing calcPr or attribute reads as false.
    m_fullCalc = calc.attribute("fullCalcOnLoad").as_bool();

    QString id;
    // Only prefixed attributes with the local name "id" (the relationship id) are taken, which
    // skips the unprefixed sheetId.
    for (pugi::xml_node s : child(workbook.document_element(), "sheets").children())
        if (QString::fromUtf8(s.attribute("name").value()) == sheetName)
            for (pugi::xml_attribute a : s.attributes())
                if (std::strchr(a.name(), ':') && std::strcmp(local(a.name()), "id") == 0)
                    id = QString::fromUtf8(a.value());
    QString stringsPart;
    QString stylesPart;
    // One pass over the workbook relationships finds the sheet by its Id, and the strings and
    // styles parts by their type suffix.
    for (pugi::xml_node r : rels.document_element().children()) {
        const QString type = QString::fromUtf8(r.attribute("Type").value());
        const QString target =
            resolve(workbookPart, QString::fromUtf8(r.attribute("Target").value()));
        if (QString::fromUtf8(r.attribute("Id").value()) == id)
            m_sheetPart = target;
        if (type.endsWith(QLatin1String("/sharedStrings")))
            stringsPart = target;
        if (type.endsWith(QLatin1String("/styles")))
            stylesPart = target;
    }
    pugi::xml_document sheet;
    if (m_sheetPart.isEmpty() || !load(sheet, m_parts.value(m_sheetPart))) {
        m_error = QStringLiteral("no sheet ") + sheetName;
        return;
    }

    // Shared strings are stored by position. An index past the end later gives empty text through
    // value().
    QStringList strings;
    pugi::xml_document sst;
    if (!stringsPart.isEmpty() && load(sst, m_parts.value(stringsPart)))
        for (pugi::xml_node si : sst.document_element().children())
            if (named(si, "si"))
                strings << itemText(si);

    pugi::xml_document styles;
    if (!stylesPart.isEmpty() && load(styles, m_parts.value(stylesPart))) {
        for (pugi::xml_node f : child(styles.document_element(), "numFmts").children())
            m_formatCodes.insert(f.attribute("numFmtId").as_int(),
                                 QString::fromUtf8(f.attribute("formatCode").value()));
        // The position of each xf is the `s` value cells refer to, so m_numberFormats and
        // m_formats grow in step with each other.
        for (pugi::xml_node xf : child(styles.document_element(), "cellXfs").children()) {
            if (!named(xf, "xf"))
                continue;
            m_numberFormats << xf.attribute("numFmtId").as_int();
            pugi::xml_document copy;
            pugi::xml_node c = copy.append_copy(xf);
            c.remove_attribute("numFmtId");
            c.remove_attribute("applyNumberFormat");
            std::ostringstream out;
            c.print(out, "", pugi::format_raw);
            m_formats << QString::fromStdString(out.str());
        }
    }

    const pugi::xml_node root = sheet.document_element();
    m_dimension = QString::fromUtf8(child(root, "dimension").attribute("ref").value());
    std::ostringstream cols;
    // If there is no cols element, the printed text is empty.
    child(root, "cols").print(cols, "", pugi::format_raw);
    m_columns = QString::fromStdString(cols.str());
    for (pugi::xml_node m : child(root, "mergeCells").children())
        m_merged << QString::fromUtf8(m.attribute("ref").value());

    // m_inOrder needs strictly increasing rows, and within a row, references that parse, match the
    // row and have strictly increasing columns. Once false it stays false, and a row without `r`
    // reads as 0, which fails at once.
    int lastRow = 0;
    for (pugi::xml_node row : child(root, "sheetData").children()) {
        if (!named(row, "row"))
            continue;
        const int r = row.attribute("r").as_int();
        m_inOrder = m_inOrder && r > lastRow;
        lastRow = r;
        int lastCol = 0;
        for (pugi::xml_node c : row.children()) {
            if (!named(c, "c"))
                continue;
            const QString ref = QString::fromUtf8(c.attribute("r").value());
            int col = 0;
            int rr = 0;
            m_inOrder = m_inOrder && parseRef(ref, &col, &rr) && rr == r && col > lastCol;
            lastCol = col;
            Cell cell;
            cell.style = c.attribute("s").as_int();
            const QString type = QString::fromUtf8(c.attribute("t").value());
            const pugi::xml_node v = child(c, "v");
            const pugi::xml_node f = child(c, "f");
            // Formulas are tested first, so a formula cell with t="str" counts as Formula. Its
            // text is the formula, and cached records whether a `<v>` is present.
            if (f) {
                cell.kind = Kind::Formula;
                cell.text = QString::fromUtf8(f.text().get());
                cell.cached = bool(v);
            } else if (type == QLatin1String("s")) {
                cell.kind = Kind::Text;
                cell.text = strings.value(v.text().as_int());
            } else if (type == QLatin1String("inlineStr")) {
                cell.kind = Kind::Text;
                cell.text = itemText(child(c, "is"));
            } else if (type == QLatin1String("str")) {
                cell.kind = Kind::Text;
                cell.text = decode(QString::fromUtf8(v.text().get()));
            } else if (v && (type.isEmpty() || type == QLatin1String("n"))) {
                cell.number = v.text().as_double();
                if (styleShowsDate(cell.style)) {
                    cell.kind = Kind::Date;
                    // Serials count days from 1899-12-30, so 45366 gives 2024-03-15. The cast
                    // drops any fractional time of day.
                    cell.date = QDate(1899, 12, 30).addDays(qint64(cell.number));
                } else {
                    cell.kind = Kind::Number;
                }
            }
            m_cells.insert(ref, cell);
        }
    }
}

// An unknown style index gives id 0, which is not a date unless custom code 0 holds d or y. For
// custom codes, quoted literals and bracketed sections are removed first, so "0\"d\"" stays a
// number and "[h]:mm" is not a date.
bool XlsxCells::styleShowsDate(int style) const {
    const int id = m_numberFormats.value(style);
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
        (id >= 50 && id <= 58))
        return true;
    QString code = m_formatCodes.value(id);
    code.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\[[^\\]]*\\]")));
    return code.contains('d', Qt::CaseInsensitive) || code.contains('y', Qt::CaseInsensitive);
}
