/*
 * Fills cells of an xlsx workbook, opened from a template or created new, and saves it as a new
 * file. open or create fills the in-memory part list, and loadPackage parses the content types,
 * workbook, its relationships, styles and shared strings. selectSheet loads one sheet at a time,
 * storing the previous one, so it must come before any cell write. Each setter goes through
 * emptiedCell and then writes a number, a date serial with a date style, or text as a shared or
 * inline string. saveAs sets recalculation on load, serializes the changed documents back into
 * their parts and writes the zipped result through QSaveFile.
 */
#include "XlsxWorkbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QVector>

#include <cmath>
#include <cstring>
#include <pugixml.hpp>
#include <zip.h>

namespace {

// The local name relationshipId looks for, after any namespace prefix.
const char* const kRelationshipsNamespaceId = "id";

// Element names are compared without their namespace prefix: most producers write none, some
// write "x:" everywhere.
const char* localName(const char* name) {
    // "x:row" gives "row"; a name without a colon comes back as the same pointer.
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

// Text, comment and declaration nodes never match, whatever their name.
bool isNamed(const pugi::xml_node& node, const char* local) {
    return node.type() == pugi::node_element && std::strcmp(localName(node.name()), local) == 0;
}

// The first matching child; pugixml's empty node when there is none, which later lookups on it
// return empty too.
pugi::xml_node childNamed(const pugi::xml_node& parent, const char* local) {
    for (pugi::xml_node child : parent.children())
        if (isNamed(child, local))
            return child;
    return {};
}

// The element name to create beside `sibling`, carrying the same namespace prefix.
std::string nameLike(const pugi::xml_node& sibling, const char* local) {
    // For a sibling named "x:row" and local "c" this gives "x:c"; for "worksheet" it gives plain
    // "c".
    const char* name = sibling.name();
    const char* colon = std::strchr(name, ':');
    if (!colon)
        return local;
    return std::string(name, colon + 1) + local;
}

// The prefix is taken from the parent itself, so children keep the prefix of the element they go
// into.
pugi::xml_node appendNamed(pugi::xml_node parent, const char* local) {
    return parent.append_child(nameLike(parent, local).c_str());
}

// An attribute that is missing reads as an empty string.
QString attr(const pugi::xml_node& node, const char* name) {
    return QString::fromUtf8(node.attribute(name).value());
}

// Replaces the value when the attribute exists, so an element never gets it twice.
void setAttr(pugi::xml_node node, const char* name, const QString& value) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a)
        a = node.append_attribute(name);
    a.set_value(value.toUtf8().constData());
}

// The relationship id attribute (r:id) of a workbook's sheet entry, whatever its prefix.
QString relationshipId(const pugi::xml_node& node) {
    // Only prefixed attributes are tried; the first whose local name is "id" wins.
    for (pugi::xml_attribute a : node.attributes()) {
        const char* name = a.name();
        if (std::strchr(name, ':') && std::strcmp(localName(name), kRelationshipsNamespaceId) == 0)
            return QString::fromUtf8(a.value());
    }
    return {};
}

// Cell references: "B11" -> column 2, row 11.
bool parseReference(const QString& ref, int* column, int* row) {
    // Upper-cased first, so "b11" is accepted; "A0", "A01" and "AAAA1" are not. The regex lets
    // through columns up to ZZZ (18278), so the bound check below rejects "XFE1" (16385), though
    // it has already written the outputs.
    static const QRegularExpression pattern(QStringLiteral("^([A-Z]{1,3})([1-9][0-9]{0,6})$"));
    const QRegularExpressionMatch m = pattern.match(ref.toUpper());
    if (!m.hasMatch())
        return false;
    int c = 0;
    for (QChar ch : m.captured(1))
        c = c * 26 + (ch.unicode() - 'A' + 1);
    *column = c;
    *row = m.captured(2).toInt();
    return c <= 16384 && *row <= 1048576;
}

// Bijective base 26: for 28, rest 1 gives "B", then (27)/26 = 1 gives "A", so "AB"; zero or a
// negative column gives an empty name.
QString columnName(int column) {
    QString name;
    while (column > 0) {
        const int rest = (column - 1) % 26;
        name.prepend(QChar('A' + rest));
        column = (column - 1) / 26;
    }
    return name;
}

// Text in cell and shared-string values: characters XML cannot carry are written as _xHHHH_,
// and a literal _xHHHH_ in the text gets its underscore escaped so it is not decoded.
QString escapeText(const QString& text) {
    // The literal escapes run first, so the _xHHHH_ sequences added below are never escaped again:
    // "a_x0041_b" becomes "a_x005F_x0041_b".
    static const QRegularExpression literal(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    QString escaped = text;
    escaped.replace(literal, QStringLiteral("_x005F_\\1"));
    QString out;
    out.reserve(escaped.size());
    for (QChar ch : escaped) {
        const ushort u = ch.unicode();
        // Tab and line feed pass through; any other control character, a carriage return included,
        // becomes for example "_x000D_".
        if ((u < 0x20 && u != '\t' && u != '\n') || u == 0xFFFE || u == 0xFFFF)
            out += QStringLiteral("_x") + QString::number(u, 16).rightJustified(4, '0').toUpper() +
                   QLatin1Char('_');
        else
            out += ch;
    }
    return out;
}

void setTextNode(pugi::xml_node t, const QString& text) {
    const QString escaped = escapeText(text);
    // Leading or trailing whitespace needs xml:space="preserve", or a reader may trim it.
    if (!escaped.isEmpty() && (escaped.front().isSpace() || escaped.back().isSpace()))
        setAttr(t, "xml:space", QStringLiteral("preserve"));
    t.text().set(escaped.toUtf8().constData());
}

// Built-in number formats that show dates.
bool isBuiltInDateFormat(int id) {
    // Built-in format ids 14 to 22, 27 to 36, 45 to 47 and 50 to 58 are counted as dates; any
    // other id needs its format code checked.
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

// A format code shows a date when, outside quoted text, escapes and [colour] brackets, it holds a
// day or a year part.
bool isDateFormatCode(const QString& code) {
    // "dd/mm/yyyy" shows a date; "[Red]0.00" and "\"day\"0" do not. A lone 'm' does not count, so
    // a time-only code such as "hh:mm" is not taken for a date.
    bool quoted = false;
    bool bracket = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar ch = code.at(i);
        if (quoted) {
            quoted = ch != '"';
            continue;
        }
        if (bracket) {
            bracket = ch != ']';
            continue;
        }
        if (ch == '"')
            quoted = true;
        else if (ch == '[')
            bracket = true;
        else if (ch == '\\' || ch == '_' || ch == '*')
            ++i;
        else if (ch.toLower() == 'd' || ch.toLower() == 'y')
            return true;
    }
    return false;
}

// The part's folder with its trailing slash; empty for a name without a slash, that is, the
// package root.
QString folderOf(const QString& part) {
    const int slash = part.lastIndexOf('/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels".
QString relationshipsPartOf(const QString& part) {
    const int slash = part.lastIndexOf('/');
    return folderOf(part) + QStringLiteral("_rels/") + part.mid(slash + 1) +
           QStringLiteral(".rels");
}

// Absolute targets drop their leading '/'; relative ones join the source's folder, and cleanPath
// folds "../".
QString resolveTarget(const QString& sourcePart, const QString& target) {
    if (target.startsWith('/'))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(folderOf(sourcePart) + target);
}

// Relationship types are matched by their last segment, whatever namespace URI precedes it.
bool typeEndsWith(const pugi::xml_node& rel, const char* suffix) {
    return attr(rel, "Type").endsWith(QLatin1String(suffix));
}

// parse_declaration keeps the part's own declaration, which store writes back; parse_ws_pcdata
// keeps whitespace-only cell text.
constexpr unsigned kParseFlags =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata;

} // namespace

// All of a workbook's state, behind XlsxWorkbook's d pointer; open and create replace it whole.
struct XlsxWorkbook::Impl {
    // One archive entry: its name as stored and its raw bytes.
    struct Part {
        QString name;
        QByteArray data;
    };

    // A part parsed for editing; written back into its Part on save when changed.
    struct Xml {
        QString name;
        pugi::xml_document doc;
        bool changed = false;
    };

    // The template's path, used only in messages; empty for a created workbook.
    QString path;
    QString error;
    // Every archive entry in archive order; edited documents reach it only through store.
    QVector<Part> parts;

    Xml workbook;
    Xml workbookRels;
    Xml contentTypes;
    // The one selected sheet; selecting another stores this one first.
    Xml sheet;
    Xml styles;
    Xml sharedStrings;
    // Without a shared-string part, text is written inline in each cell.
    bool hasSharedStrings = false;
    bool hasStyles = false;
    // Plain shared texts to their index, so repeated text reuses an entry.
    QHash<QString, int> sharedIndex;
    // The number of si entries, which is also the index the next new entry gets.
    int sharedCount = 0;
    // Cache from a cell style to its date-showing style, so each style is copied at most once.
    QHash<int, int> dateStyleOf;

    // Linear and case-insensitive; -1 when no part has the name.
    int partIndex(const QString& name) const {
        for (int i = 0; i < parts.size(); ++i)
            if (parts.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    bool load(Xml& xml, const QString& name) {
        const int i = partIndex(name);
        if (i < 0) {
            error = QStringLiteral("El libro %1 no contiene la parte %2.")
                        .arg(QDir::toNativeSeparators(path), name);
            return false;
        }
        // The stored part's spelling is kept so store finds the part again.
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

    void store(Xml& xml) {
        // Unchanged documents are skipped, so their bytes stay as read.
        if (!xml.changed)
            return;
        struct Writer : pugi::xml_writer {
            QByteArray out;
            void write(const void* data, size_t size) override {
                out.append(static_cast<const char*>(data), qsizetype(size));
            }
        } writer;
        xml.doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration,
                     pugi::encoding_utf8);
        // Relies on the part still being in `parts` under xml.name.
        parts[partIndex(xml.name)].data = writer.out;
        xml.changed = false;
    }

    // Empty when the sheet has no sheetData; selectSheet refuses such a sheet.
    pugi::xml_node sheetData() { return childNamed(sheet.doc.document_element(), "sheetData"); }

    // Gives every row and cell of the sheet an explicit reference, which the format allows
    // writers to leave out.
    void makeReferencesExplicit() {
        // A row without a number follows the previous one: rows "2", unnamed, unnamed become 2, 3
        // and 4. A cell without a reference follows the previous cell in its row, so after "B3" an
        // unnamed cell becomes "C3".
        int row = 0;
        for (pugi::xml_node r : sheetData().children()) {
            if (!isNamed(r, "row"))
                continue;
            const QString given = attr(r, "r");
            row = given.isEmpty() ? row + 1 : given.toInt();
            if (given.isEmpty())
                setAttr(r, "r", QString::number(row));
            int column = 0;
            for (pugi::xml_node c : r.children()) {
                if (!isNamed(c, "c"))
                    continue;
                int col = 0;
                int unused = 0;
                if (parseReference(attr(c, "r"), &col, &unused)) {
                    column = col;
                } else {
                    ++column;
                    setAttr(c, "r", columnName(column) + QString::number(row));
                }
            }
        }
    }

    // The style a new cell takes: the row's when it has one, else its column's.
    int inheritedStyle(const pugi::xml_node& row, int column) {
        // A row's style counts only with customFormat set; otherwise the first <col> range
        // covering the column gives its style, and a range without one gives 0.
        if (row.attribute("customFormat").as_bool() && row.attribute("s"))
            return row.attribute("s").as_int();
        const pugi::xml_node cols = childNamed(sheet.doc.document_element(), "cols");
        for (pugi::xml_node col : cols.children()) {
            if (isNamed(col, "col") && col.attribute("min").as_int() <= column &&
                column <= col.attribute("max").as_int())
                return col.attribute("style").as_int();
        }
        return 0;
    }

    void extendDimension(int column, int row) {
        // Without a dimension element, or with one whose start cannot be read, nothing changes.
        pugi::xml_node dimension = childNamed(sheet.doc.document_element(), "dimension");
        if (!dimension)
            return;
        const QStringList ends = attr(dimension, "ref").split(':');
        int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        if (!parseReference(ends.value(0), &c1, &r1))
            return;
        // A single-cell ref such as "B2" is taken as both corners.
        if (ends.size() < 2 || !parseReference(ends.value(1), &c2, &r2)) {
            c2 = c1;
            r2 = r1;
        }
        c1 = std::min(c1, column);
        r1 = std::min(r1, row);
        c2 = std::max(c2, column);
        r2 = std::max(r2, row);
        const QString first = columnName(c1) + QString::number(r1);
        const QString last = columnName(c2) + QString::number(r2);
        // Writing E2 into "A1:C5" gives "A1:E5"; writing A1 into "A1" keeps "A1".
        setAttr(dimension, "ref", first == last ? first : first + ':' + last);
    }

    // The cell element for a reference, created in row and column order when missing, emptied of
    // its value, its formula and its type; its style stays.
    pugi::xml_node emptiedCell(const QString& ref) {
        // An unreadable reference returns an empty node and changes nothing, which every setter
        // checks. The sheet is marked changed before anything else, even when the cell is found
        // already empty.
        int column = 0;
        int rowNumber = 0;
        if (!parseReference(ref, &column, &rowNumber))
            return {};
        sheet.changed = true;
        pugi::xml_node data = sheetData();
        pugi::xml_node row;
        // Rows stay sorted by number: writing row 4 among rows 2 and 5 inserts it before 5, and a
        // number past all rows appends it.
        for (pugi::xml_node r : data.children()) {
            if (!isNamed(r, "row"))
                continue;
            const int number = r.attribute("r").as_int();
            if (number == rowNumber) {
                row = r;
                break;
            }
            if (number > rowNumber) {
                row = data.insert_child_before(nameLike(data, "row").c_str(), r);
                break;
            }
        }
        if (!row)
            row = appendNamed(data, "row");
        // Only a new row lacks its number.
        if (!row.attribute("r"))
            setAttr(row, "r", QString::number(rowNumber));
        // The span hint would no longer cover a cell added outside it.
        row.remove_attribute("spans");

        const QString canonical = columnName(column) + QString::number(rowNumber);
        pugi::xml_node cell;
        // Cells whose reference cannot be read count as column 0 and are passed over.
        for (pugi::xml_node c : row.children()) {
            if (!isNamed(c, "c"))
                continue;
            int col = 0;
            int unused = 0;
            parseReference(attr(c, "r"), &col, &unused);
            // With cells A3 and D3, writing C3 inserts before D3; writing E3 finds no larger
            // column and falls through to the append below.
            if (col == column) {
                cell = c;
                break;
            }
            if (col > column) {
                cell = row.insert_child_before(nameLike(row, "c").c_str(), c);
                break;
            }
        }
        // The new cell goes after the row's last cell, or first when the row has none.
        if (!cell) {
            pugi::xml_node after;
            for (pugi::xml_node c : row.children())
                if (isNamed(c, "c"))
                    after = c;
            cell = after ? row.insert_child_after(nameLike(row, "c").c_str(), after)
                         : row.prepend_child(nameLike(row, "c").c_str());
        }
        // Only a new cell lacks a reference; an existing cell keeps its style, and style 0 is not
        // written since it is the default.
        if (!cell.attribute("r")) {
            setAttr(cell, "r", canonical);
            const int style = inheritedStyle(row, column);
            if (style != 0)
                setAttr(cell, "s", QString::number(style));
        }
        // Removes the old value, formula or inline text; the type goes too, as the next setter
        // sets its own, and cm and vm pointed at metadata of the old value.
        while (cell.first_child())
            cell.remove_child(cell.first_child());
        cell.remove_attribute("t");
        cell.remove_attribute("cm");
        cell.remove_attribute("vm");
        extendDimension(column, rowNumber);
        return cell;
    }

    void setValue(pugi::xml_node cell, const QString& value) {
        // The cell was emptied just before, so this is its only value.
        appendNamed(cell, "v").text().set(value.toUtf8().constData());
    }

    // Only called when the workbook has a shared-string part. Every use adds one to count, reused
    // or not, while uniqueCount follows only new entries: writing "Total" twice adds 2 to count, 1
    // to uniqueCount, and both cells get one index.
    int sharedString(const QString& text) {
        const auto found = sharedIndex.constFind(text);
        pugi::xml_node sst = sharedStrings.doc.document_element();
        sst.attribute("count").set_value(sst.attribute("count").as_int() + 1);
        sharedStrings.changed = true;
        if (found != sharedIndex.constEnd())
            return found.value();
        pugi::xml_node si = appendNamed(sst, "si");
        setTextNode(appendNamed(si, "t"), text);
        // sharedCount counts every si, so the new entry's index is its position in the list.
        const int index = sharedCount++;
        sharedIndex.insert(text, index);
        setAttr(sst, "uniqueCount", QString::number(sharedCount));
        return index;
    }

    void indexSharedStrings() {
        sharedIndex.clear();
        sharedCount = 0;
        // Every si advances the index, formatted ones included, so indices match positions in the
        // part; a duplicate plain text keeps the later index, which shows the same text.
        for (pugi::xml_node si : sharedStrings.doc.document_element().children()) {
            if (!isNamed(si, "si"))
                continue;
            const pugi::xml_node t = childNamed(si, "t");
            // Only plain entries are reused; formatted runs keep their own entry.
            if (t && !childNamed(si, "r"))
                sharedIndex.insert(QString::fromUtf8(t.text().get()), sharedCount);
            ++sharedCount;
        }
    }

    pugi::xml_node cellFormats() { return childNamed(styles.doc.document_element(), "cellXfs"); }

    // The index-th xf of cellXfs; empty when out of range or when there is no cellXfs.
    pugi::xml_node cellFormat(int index) {
        int i = 0;
        for (pugi::xml_node xf : cellFormats().children()) {
            if (!isNamed(xf, "xf"))
                continue;
            if (i++ == index)
                return xf;
        }
        return {};
    }

    bool showsDate(const pugi::xml_node& xf) {
        // A custom format id is looked up among numFmts; an id found nowhere is not a date.
        const int id = xf.attribute("numFmtId").as_int();
        if (isBuiltInDateFormat(id))
            return true;
        const pugi::xml_node numFmts = childNamed(styles.doc.document_element(), "numFmts");
        for (pugi::xml_node f : numFmts.children())
            if (isNamed(f, "numFmt") && f.attribute("numFmtId").as_int() == id)
                return isDateFormatCode(attr(f, "formatCode"));
        return false;
    }

    // A style that looks like `style` and shows a date: `style` itself when it already shows
    // one, else a copy of it with the system's short date format (built-in format 14).
    int dateStyle(int style) {
        // Without a styles part there is nowhere to add a format, so the cell keeps its style.
        if (!hasStyles)
            return style;
        const auto known = dateStyleOf.constFind(style);
        if (known != dateStyleOf.constEnd())
            return known.value();
        pugi::xml_node xf = cellFormat(style);
        int result = style;
        if (!xf || !showsDate(xf)) {
            pugi::xml_node formats = cellFormats();
            // No cellXfs: nothing is cached and the style is kept.
            if (!formats)
                return style;
            // A missing xf becomes a bare one with only the date format set.
            pugi::xml_node copy = xf ? formats.append_copy(xf) : appendNamed(formats, "xf");
            setAttr(copy, "numFmtId", QStringLiteral("14"));
            setAttr(copy, "applyNumberFormat", QStringLiteral("1"));
            int count = 0;
            for (pugi::xml_node n : formats.children())
                if (isNamed(n, "xf"))
                    ++count;
            setAttr(formats, "count", QString::number(count));
            // The copy is the last xf: with 3 formats and style 2 not a date, the copy makes 4 and
            // style 3 is returned.
            result = count - 1;
            styles.changed = true;
        }
        dateStyleOf.insert(style, result);
        return result;
    }

    // Formulas keep no cached result, so whatever opens the file computes them afresh.
    void dropCachedResults() {
        // The type goes with the result, since it described the dropped value.
        for (pugi::xml_node r : sheetData().children()) {
            for (pugi::xml_node c : r.children()) {
                if (!isNamed(c, "c") || !childNamed(c, "f"))
                    continue;
                while (pugi::xml_node v = childNamed(c, "v"))
                    c.remove_child(v);
                c.remove_attribute("t");
                sheet.changed = true;
            }
        }
    }

    // Finds or adds calcPr after its fixed predecessors, sets fullCalcOnLoad, and removes the
    // first calcChain relationship with its part and content-type override.
    void recalculateOnLoad() {
        pugi::xml_node root = workbook.doc.document_element();
        pugi::xml_node calcPr = childNamed(root, "calcPr");
        if (!calcPr) {
            // calcPr follows these elements in the workbook's fixed element order.
            static const char* const before[] = {
                "fileVersion",        "fileSharing",        "workbookPr",
                "workbookProtection", "bookViews",          "sheets",
                "functionGroups",     "externalReferences", "definedNames"};
            // The last of the listed siblings present; with none, calcPr becomes the first child.
            pugi::xml_node after;
            for (pugi::xml_node child : root.children())
                for (const char* name : before)
                    if (isNamed(child, name))
                        after = child;
            const std::string name = nameLike(root, "calcPr");
            calcPr = after ? root.insert_child_after(name.c_str(), after)
                           : root.prepend_child(name.c_str());
        }
        setAttr(calcPr, "fullCalcOnLoad", QStringLiteral("1"));
        workbook.changed = true;

        // The calculation chain is only a cache of the order of the last calculation.
        pugi::xml_node rels = workbookRels.doc.document_element();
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
            // Removing the node the loop stands on ends the walk; both breaks leave before
            // stepping on from it.
            break;
        }
    }

    // Every entry is read whole into a Part; a failure sets `error` and returns false, possibly
    // with some parts already appended.
    bool readArchive(const QString& file) {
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
            if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 ||
                !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_NAME)) {
                ok = false;
                break;
            }
            Part part;
            part.name = QString::fromUtf8(st.name);
            part.data.resize(qsizetype(st.size));
            zip_file_t* entry = zip_fopen_index(archive, zip_uint64_t(i), 0);
            ok = entry && zip_fread(entry, part.data.data(), st.size) == zip_int64_t(st.size);
            if (entry)
                zip_fclose(entry);
            if (ok)
                parts.append(part);
        }
        if (!ok)
            error = QStringLiteral("No se pudo leer la plantilla %1: %2")
                        .arg(QDir::toNativeSeparators(file),
                             QString::fromLocal8Bit(zip_strerror(archive)));
        // Opened read-only, so closed without writing.
        zip_discard(archive);
        return ok;
    }

    // Finds the workbook, its relationships, styles and shared strings among the parts.
    bool loadPackage();

    // The parts of a new workbook with empty sheets of these (checked) names: the least a
    // spreadsheet application needs, one plain style and columns wide enough for amounts.
    static QVector<Part> newWorkbookParts(const QStringList& sheetNames) {
        // Prepended in reverse below so [Content_Types].xml comes first, then the package
        // relationships, workbook, its relationships, styles and the sheets; sheet i+1 is sheetId
        // i+1 with relationship rId(i+1), and styles takes the next id.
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
            QStringLiteral(
                "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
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
        QVector<Part> parts;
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
            parts.append({QStringLiteral("xl/worksheets/sheet%1.xml").arg(number),
                          (declaration +
                           QStringLiteral("<worksheet xmlns=\"%1\"><cols><col min=\"1\" max=\"16\""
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
        parts.prepend({QStringLiteral("xl/styles.xml"), styles.toUtf8()});
        parts.prepend({QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRels.toUtf8()});
        parts.prepend({QStringLiteral("xl/workbook.xml"), workbook.toUtf8()});
        parts.prepend({QStringLiteral("_rels/.rels"),
                       (declaration +
                        QStringLiteral("<Relationships xmlns=\"%1\"><Relationship Id=\"rId1\""
                                       " Type=\"%2/officeDocument\" Target=\"xl/workbook.xml\"/>"
                                       "</Relationships>")
                            .arg(package, relations))
                           .toUtf8()});
        parts.prepend({QStringLiteral("[Content_Types].xml"), contentTypes.toUtf8()});
        return parts;
    }

    // The whole archive built in memory; empty with `error` set on failure.
    QByteArray buildArchive() {
        // libzip writes into a memory buffer, which is read back after zip_close.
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
        // zip_close would free the buffer it took over; this reference keeps it for reading, and
        // the zip_source_free calls drop it.
        zip_source_keep(buffer);
        bool ok = true;
        for (const Part& part : parts) {
            // libzip does not own these bytes and reads them at zip_close, so `parts` must stay
            // untouched until then.
            zip_source_t* source = zip_source_buffer(archive, part.data.constData(),
                                                     zip_uint64_t(part.data.size()), 0);
            if (!source || zip_file_add(archive, part.name.toUtf8().constData(), source,
                                        ZIP_FL_ENC_UTF_8) < 0) {
                if (source)
                    zip_source_free(source);
                ok = false;
                break;
            }
        }
        if (!ok || zip_close(archive) != 0) {
            error = QString::fromLocal8Bit(zip_strerror(archive));
            zip_discard(archive);
            zip_source_free(buffer);
            return {};
        }
        QByteArray out;
        // Size found by seeking to the end, then all of it read at once; a short read leaves `out`
        // empty.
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
};

XlsxWorkbook::XlsxWorkbook()
    : d(std::make_unique<Impl>()) {
}

// Defined here, where Impl is complete, as the unique_ptr must be able to delete it.
XlsxWorkbook::~XlsxWorkbook() = default;

bool XlsxWorkbook::open(const QString& path) {
    // Any earlier workbook's state and message are dropped first.
    d = std::make_unique<Impl>();
    d->path = path;
    if (!QFileInfo(path).isFile()) {
        d->error =
            QStringLiteral("No se encontró la plantilla %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return d->readArchive(path) && d->loadPackage();
}

bool XlsxWorkbook::create(const QStringList& sheetNames) {
    d = std::make_unique<Impl>();
    QStringList seen;
    for (const QString& name : sheetNames) {
        static const QRegularExpression forbidden(QStringLiteral("[\\[\\]:*?/\\\\]"));
        if (name.isEmpty() || name.size() > 31 || name.contains(forbidden) ||
            seen.contains(name, Qt::CaseInsensitive)) {
            d->error = QStringLiteral("Un libro no puede tener una hoja llamada \"%1\".").arg(name);
            return false;
        }
        seen << name;
    }
    if (seen.isEmpty()) {
        d->error = QStringLiteral("Un libro necesita al menos una hoja.");
        return false;
    }
    d->parts = Impl::newWorkbookParts(seen);
    // The generated parts go through the same loading as a template's.
    return d->loadPackage();
}

QString XlsxWorkbook::cellName(int column, int row) {
    // cellName(3, 7) gives "C7".
    return columnName(column) + QString::number(row);
}

// Styles and shared strings are optional: when the workbook's relationships name neither,
// hasStyles and hasSharedStrings stay false and every later step works without them.
bool XlsxWorkbook::Impl::loadPackage() {
    Impl::Xml packageRels;
    if (!load(contentTypes, QStringLiteral("[Content_Types].xml")) ||
        !load(packageRels, QStringLiteral("_rels/.rels")))
        return false;
    QString workbookPart;
    for (pugi::xml_node rel : packageRels.doc.document_element().children())
        if (isNamed(rel, "Relationship") && typeEndsWith(rel, "/officeDocument"))
            workbookPart = resolveTarget(QString(), attr(rel, "Target"));
    if (workbookPart.isEmpty() || !load(workbook, workbookPart) ||
        !load(workbookRels, relationshipsPartOf(workbookPart)))
        return false;

    for (pugi::xml_node rel : workbookRels.doc.document_element().children()) {
        if (!isNamed(rel, "Relationship"))
            continue;
        // Targets resolve against the workbook part's folder, usually "xl/".
        const QString target = resolveTarget(workbookPart, attr(rel, "Target"));
        if (typeEndsWith(rel, "/styles")) {
            if (!load(styles, target))
                return false;
            hasStyles = true;
        } else if (typeEndsWith(rel, "/sharedStrings")) {
            if (!load(sharedStrings, target))
                return false;
            hasSharedStrings = true;
            // Indexed right after loading, so text written later can reuse existing entries.
            indexSharedStrings();
        }
    }
    return true;
}

bool XlsxWorkbook::selectSheet(const QString& name) {
    // Matches the name ignoring case; the last matching entry's relationship decides.
    const pugi::xml_node sheets = childNamed(d->workbook.doc.document_element(), "sheets");
    QString id;
    for (pugi::xml_node s : sheets.children())
        if (isNamed(s, "sheet") && attr(s, "name").compare(name, Qt::CaseInsensitive) == 0)
            id = relationshipId(s);
    QString target;
    for (pugi::xml_node rel : d->workbookRels.doc.document_element().children())
        if (!id.isEmpty() && isNamed(rel, "Relationship") && attr(rel, "Id") == id &&
            typeEndsWith(rel, "/worksheet"))
            target = resolveTarget(d->workbook.name, attr(rel, "Target"));
    if (target.isEmpty()) {
        d->error = QStringLiteral("La plantilla %1 no tiene la hoja \"%2\".")
                       .arg(QDir::toNativeSeparators(d->path), name);
        return false;
    }
    // The current sheet's edits go back into its part before its document is replaced, so
    // selecting it again later finds them.
    if (d->sheet.changed)
        d->store(d->sheet);
    if (!d->load(d->sheet, target))
        return false;
    if (!d->sheetData()) {
        d->error = QStringLiteral("La hoja \"%1\" de la plantilla %2 está dañada.")
                       .arg(name, QDir::toNativeSeparators(d->path));
        return false;
    }
    // Each selection reparses the sheet from its part, so both passes run every time.
    d->makeReferencesExplicit();
    d->dropCachedResults();
    return true;
}

QDate XlsxWorkbook::typedDate(const QString& text) {
    // The system locale's short date format decides how typed dates are read.
    const QLocale locale;
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const QString trimmed = text.trimmed();
    const bool shortYear = !format.contains(QLatin1String("yyyy"));
    // Qt reads "yy" as 19yy: with format "dd/MM/yy", "05/03/24" gives 1924, moved below to 2024.
    QDate date = QDate::fromString(trimmed, format);
    if (date.isValid() && shortYear) {
        // Two-digit years as the spreadsheet applications read them: 00-29 are 2000-2029.
        const int yy = date.year() % 100;
        date = QDate(yy < 30 ? 2000 + yy : 1900 + yy, date.month(), date.day());
    }
    // A four-digit year fails under a "yy" format: "05/03/2024" is retried as "dd/MM/yyyy".
    if (!date.isValid() && shortYear) {
        QString longFormat = format;
        longFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        date = QDate::fromString(trimmed, longFormat);
    }
    return date;
}

double XlsxWorkbook::dateSerial(const QDate& date) {
    // Days since 30 December 1899: 1 March 1900 is 2 + 31 + 28 = 61. The 1900 date system counts a
    // 29 February 1900 that QDate does not, so this difference matches its serials only from 1
    // March 1900.
    return double(QDate(1899, 12, 30).daysTo(date));
}

void XlsxWorkbook::setTyped(const QString& cell, const QString& text) {
    // An empty text clears the cell; a text of spaces is not empty and ends up as text.
    if (text.isEmpty()) {
        setEmpty(cell);
        return;
    }
    bool isNumber = false;
    // Numbers first, read in the system locale, then dates, and anything else is text.
    const double number = QLocale().toDouble(text.trimmed(), &isNumber);
    // A non-finite result is not written as a number.
    if (isNumber && std::isfinite(number)) {
        setNumber(cell, number);
        return;
    }
    const QDate date = typedDate(text);
    // Earlier dates would get a serial one day off, so they are written as text.
    if (date.isValid() && date >= QDate(1900, 3, 1)) {
        setDate(cell, date);
        return;
    }
    setText(cell, text);
}

void XlsxWorkbook::setNumber(const QString& cell, double value) {
    pugi::xml_node c = d->emptiedCell(cell);
    // Shortest text that reads back to the same double, with an exponent for very large or small
    // values.
    if (c)
        d->setValue(c, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

void XlsxWorkbook::setDate(const QString& cell, const QDate& date) {
    pugi::xml_node c = d->emptiedCell(cell);
    if (!c || !date.isValid())
        return;
    // The cell's own style, or 0 when it has none, turned into one that shows a date.
    const int style = d->dateStyle(c.attribute("s").as_int());
    if (style != 0)
        setAttr(c, "s", QString::number(style));
    // Written as a whole number of days, since the date has no time part.
    d->setValue(c, QString::number(dateSerial(date), 'f', 0));
}

void XlsxWorkbook::setText(const QString& cell, const QString& text) {
    pugi::xml_node c = d->emptiedCell(cell);
    if (!c)
        return;
    // With a shared-string table the cell holds the entry's index; without one the text goes
    // inline.
    if (d->hasSharedStrings) {
        setAttr(c, "t", QStringLiteral("s"));
        d->setValue(c, QString::number(d->sharedString(text)));
    } else {
        setAttr(c, "t", QStringLiteral("inlineStr"));
        setTextNode(appendNamed(appendNamed(c, "is"), "t"), text);
    }
}

void XlsxWorkbook::setEmpty(const QString& cell) {
    pugi::xml_node c = d->emptiedCell(cell);
    // An unstyled cell is removed entirely; a styled one stays as an empty cell so its formatting
    // remains.
    if (c && !c.attribute("s"))
        c.parent().remove_child(c);
}

bool XlsxWorkbook::saveAs(const QString& path) {
    // Run before the stores so the changed workbook, its relationships and content types are
    // written out.
    d->recalculateOnLoad();
    // Documents never loaded, or not changed, have changed false and are skipped.
    for (Impl::Xml* xml : {&d->sheet, &d->workbook, &d->workbookRels, &d->contentTypes, &d->styles,
                           &d->sharedStrings})
        d->store(*xml);
    const QString shown = QDir::toNativeSeparators(path);
    const QByteArray bytes = d->buildArchive();
    if (bytes.isEmpty()) {
        d->error = QStringLiteral("No se pudo guardar el documento %1: %2").arg(shown, d->error);
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves any existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        d->error =
            QStringLiteral("No se pudo guardar el documento %1: %2").arg(shown, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

QString XlsxWorkbook::errorString() const {
    // The message of the last failure; it is not cleared by later successes.
    return d->error;
}
