#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

// Fills cells of one sheet of an existing .xlsx workbook and saves the result under a new name.
// The whole workbook is read into memory when it is opened, so the file it came from is never
// written. Everything the cells do not touch (styles, merged cells, column widths, formulas,
// pictures, print settings) is carried over as it was; formulas are recalculated when the saved
// workbook is opened.
class XlsxWorkbook {
public:
    XlsxWorkbook();
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    // False with errorString() when the file is missing or is not a readable workbook.
    bool open(const QString& path);
    // Starts a new workbook in memory whose sheets are named, in order, as given: each empty,
    // with columns wide enough for amounts. False with errorString() for a name a sheet
    // cannot have (empty, longer than 31 characters, one of []:*?/\ or a repeated name).
    bool create(const QStringList& sheetNames);
    // Chooses the sheet the cell writes go to, by its name in the workbook (case-insensitive,
    // as the spreadsheet applications compare sheet names).
    bool selectSheet(const QString& name);

    // Stores the text the way a person typing it into the cell would have it stored: a text
    // that reads as a number (in the current locale) becomes a number, a text that reads as the
    // locale's short date becomes a date, an empty text empties the cell, anything else is text.
    // What it stores depends on the locale: the program's documents write their cells with
    // the calls below instead.
    void setTyped(const QString& cell, const QString& text);
    void setNumber(const QString& cell, double value);
    // A whole number written digit for digit (amounts, counts), whatever its size.
    void setInteger(const QString& cell, qint64 value);
    // The number scaled / 10^decimals, written digit for digit (setDecimal(c, -95, 1): -9.5).
    void setDecimal(const QString& cell, qint64 scaled, int decimals);
    // A date value with a date format; an invalid date empties the cell.
    void setDate(const QString& cell, const QDate& date);
    void setText(const QString& cell, const QString& text);
    void setEmpty(const QString& cell);

    // What a text cell of the chosen sheet shows (a shared, inline or formula text); empty for
    // a cell that holds no text.
    QString text(const QString& cell) const;

    // Writes the workbook to a temporary file beside `path` and renames it over `path` once it is
    // complete, so an existing file is only replaced by a whole new one.
    bool saveAs(const QString& path);

    // What went wrong in the last failing call, in words for the user.
    QString errorString() const;

    // The reference of a cell by its 1-based column and row: (2, 11) is "B11".
    static QString cellName(int column, int row);
    // The spreadsheet serial number of a date (days since 1899-12-30).
    static double dateSerial(const QDate& date);
    // The date a typed text stands for when it reads as the locale's short date, else invalid.
    static QDate typedDate(const QString& text);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
