#include "XlsxSheetCells.h"

#include <QStringList>

namespace Xlsx {

// Cell references: "B11" -> column 2, row 11: one to three letters (either case) and a row
// number of up to seven digits without a leading zero. Read by hand: it runs for every cell
// written.
bool parseReference(const QString& ref, int* column, int* row) {
    int at = 0;
    int c = 0;
    while (at < ref.size() && at < 3) {
        const char16_t ch = QChar::toUpper(ref.at(at).unicode());
        if (ch < u'A' || ch > u'Z')
            break;
        c = c * 26 + (ch - u'A' + 1);
        ++at;
    }
    const int digits = int(ref.size()) - at;
    if (at == 0 || digits < 1 || digits > 7 || ref.at(at) == u'0')
        return false;
    int r = 0;
    for (; at < ref.size(); ++at) {
        const char16_t ch = ref.at(at).unicode();
        if (ch < u'0' || ch > u'9')
            return false;
        r = r * 10 + (ch - u'0');
    }
    *column = c;
    *row = r;
    return c <= 16384 && r <= 1048576;
}

QString columnName(int column) {
    QString name;
    while (column > 0) {
        const int rest = (column - 1) % 26;
        name.prepend(QChar('A' + rest));
        column = (column - 1) / 26;
    }
    return name;
}

pugi::xml_node SheetCells::sheetData() {
    return childNamed(sheet.doc.document_element(), "sheetData");
}

// Gives every row and cell of the sheet an explicit reference, which the format allows
// writers to leave out, and indexes the rows by number.
void SheetCells::makeReferencesExplicit() {
    rows.clear();
    int row = 0;
    for (pugi::xml_node r : sheetData().children()) {
        if (!isNamed(r, "row"))
            continue;
        const QString given = attr(r, "r");
        row = given.isEmpty() ? row + 1 : given.toInt();
        if (given.isEmpty())
            setAttr(r, "r", QString::number(row));
        // The first of two rows with one number is the one cells go to.
        rows.emplace(row, r);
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
int SheetCells::inheritedStyle(const pugi::xml_node& row, int column) {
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

void SheetCells::extendDimension(int column, int row) {
    pugi::xml_node dimension = childNamed(sheet.doc.document_element(), "dimension");
    if (!dimension)
        return;
    const QStringList ends = attr(dimension, "ref").split(':');
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    if (!parseReference(ends.value(0), &c1, &r1))
        return;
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
    setAttr(dimension, "ref", first == last ? first : first + ':' + last);
}

// The cell element for a reference, created in row and column order when missing, emptied of
// its value, its formula and its type; its style stays.
pugi::xml_node SheetCells::emptiedCell(const QString& ref) {
    int column = 0;
    int rowNumber = 0;
    if (!parseReference(ref, &column, &rowNumber))
        return {};
    sheet.changed = true;
    pugi::xml_node data = sheetData();
    pugi::xml_node row;
    const auto at = rows.lower_bound(rowNumber);
    if (at != rows.end() && at->first == rowNumber) {
        row = at->second;
    } else {
        row = at != rows.end() ? data.insert_child_before(nameLike(data, "row").c_str(), at->second)
                               : appendNamed(data, "row");
        setAttr(row, "r", QString::number(rowNumber));
        rows.emplace_hint(at, rowNumber, row);
    }
    // The span hint would no longer cover a cell added outside it.
    row.remove_attribute("spans");

    const QString canonical = columnName(column) + QString::number(rowNumber);
    const auto columnOf = [](const pugi::xml_node& c) {
        int col = 0;
        int unused = 0;
        parseReference(attr(c, "r"), &col, &unused);
        return col;
    };
    // Cells are mostly written left to right: a cell after the row's last one goes there
    // without a walk along the row.
    pugi::xml_node last = row.last_child();
    while (last && !isNamed(last, "c"))
        last = last.previous_sibling();
    pugi::xml_node cell;
    if (!last) {
        cell = row.prepend_child(nameLike(row, "c").c_str());
    } else if (columnOf(last) < column) {
        cell = row.insert_child_after(nameLike(row, "c").c_str(), last);
    } else {
        // The last cell's column is not below this one: the walk stops at it at the latest.
        for (pugi::xml_node c : row.children()) {
            if (!isNamed(c, "c"))
                continue;
            const int col = columnOf(c);
            if (col == column) {
                cell = c;
                break;
            }
            if (col > column) {
                cell = row.insert_child_before(nameLike(row, "c").c_str(), c);
                break;
            }
        }
    }
    if (!cell.attribute("r")) {
        setAttr(cell, "r", canonical);
        const int style = inheritedStyle(row, column);
        if (style != 0)
            setAttr(cell, "s", QString::number(style));
    }
    while (cell.first_child())
        cell.remove_child(cell.first_child());
    cell.remove_attribute("t");
    cell.remove_attribute("cm");
    cell.remove_attribute("vm");
    extendDimension(column, rowNumber);
    return cell;
}

void SheetCells::setValue(pugi::xml_node cell, const QString& value) {
    appendNamed(cell, "v").text().set(value.toUtf8().constData());
}

// Formulas keep no cached result, so whatever opens the file computes them afresh.
void SheetCells::dropCachedResults() {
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

} // namespace Xlsx
