#pragma once

#include "XlsxXml.h"

#include <map>

// The cells of one sheet: found or created in row and column order, emptied before a new
// value, the sheet's dimension kept around them.
namespace Xlsx {

// Cell references: "B11" -> column 2, row 11.
bool parseReference(const QString& ref, int* column, int* row);
QString columnName(int column);

struct SheetCells {
    Xml sheet;
    // The row elements by their number, kept up to date as rows are added, so that a cell's
    // row is found without walking the rows before it.
    std::map<int, pugi::xml_node> rows;

    pugi::xml_node sheetData();
    // Gives every row and cell of the sheet an explicit reference, which the format allows
    // writers to leave out, and indexes the rows by number. Runs on every sheet loaded.
    void makeReferencesExplicit();
    // The style a new cell takes: the row's when it has one, else its column's.
    int inheritedStyle(const pugi::xml_node& row, int column);
    void extendDimension(int column, int row);
    // The cell element for a reference, created in row and column order when missing, emptied
    // of its value, its formula and its type; its style stays.
    pugi::xml_node emptiedCell(const QString& ref);
    void setValue(pugi::xml_node cell, const QString& value);
    // Formulas keep no cached result, so whatever opens the file computes them afresh.
    void dropCachedResults();
};

} // namespace Xlsx
