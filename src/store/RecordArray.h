#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

// The rows of a fetch, indexed (field, row) from 0: fields in the order of the SELECT list,
// rows in the order the database delivered them.
class RecordArray {
public:
    RecordArray() = default;
    RecordArray(int fieldCount, const QVector<QVector<QVariant>>& rows);
    // The cells row after row: fieldCount cells a row.
    RecordArray(int fieldCount, QVector<QVariant> cells);

    int fieldCount() const { return m_fieldCount; }
    qint64 rowCount() const { return m_rowCount; }
    bool isEmpty() const { return m_rowCount == 0; }

    QVariant value(int field, qint64 row) const;
    // The cell as text: numbers in plain decimal, a never-written cell as "".
    QString text(int field, qint64 row) const;
    // The cell as a number; a cell that holds no number gives 0.
    qint64 number(int field, qint64 row) const;

private:
    int m_fieldCount = 0;
    qint64 m_rowCount = 0;
    // One allocation for a whole fetch: a list of ten thousand clients is one block, not ten
    // thousand rows of their own.
    QVector<QVariant> m_cells;
};
