#pragma once

#include <QDate>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// Reads back what a workbook holds, independently of the program's writer: every cell of one
// sheet with its kind (a number shown with a date format counts as a date), plus the raw parts.
class XlsxCells {
public:
    enum class Kind { Empty, Number, Date, Text, Formula };
    struct Cell {
        Kind kind = Kind::Empty;
        double number = 0;
        QDate date;
        QString text;        // text cells; the formula of formula cells
        bool cached = false; // a formula cell carrying a stored result
        int style = 0;
    };

    XlsxCells(const QString& path, const QString& sheetName);
    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    Cell cell(const QString& ref) const { return m_cells.value(ref); }
    QStringList references() const { return m_cells.keys(); }
    QByteArray part(const QString& name) const { return m_parts.value(name); }
    QStringList partNames() const { return m_parts.keys(); }
    QString sheetPart() const { return m_sheetPart; }
    QStringList mergedRanges() const { return m_merged; }
    QString columns() const { return m_columns; }
    bool fullCalcOnLoad() const { return m_fullCalc; }
    // Rows in ascending order, and cells within each row too.
    bool inOrder() const { return m_inOrder; }
    QString dimension() const { return m_dimension; }
    // The xml of a cell format (cellXfs entry) without its numFmtId, to compare the rest.
    QString formatWithoutNumber(int style) const { return m_formats.value(style); }
    bool styleShowsDate(int style) const;

private:
    QString m_error;
    QMap<QString, QByteArray> m_parts;
    QHash<QString, Cell> m_cells;
    QString m_sheetPart;
    QStringList m_merged;
    QString m_columns;
    QString m_dimension;
    bool m_fullCalc = false;
    bool m_inOrder = true;
    QVector<int> m_numberFormats;
    QVector<QString> m_formats;
    QHash<int, QString> m_formatCodes;
};

// Reads every entry of a zip archive; empty when it cannot be read.
QMap<QString, QByteArray> readZip(const QString& path);
// Writes the entries as a zip archive.
bool writeZip(const QString& path, const QMap<QString, QByteArray>& entries);
