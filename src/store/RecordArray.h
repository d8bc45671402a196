#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

// The rows of a fetch, indexed (field, row) from 0: fields in the order of the SELECT list,
// rows in the order the database delivered them.
class RecordArray {
public:
    RecordArray() = default;
    RecordArray(int fieldCount, QVector<QVector<QVariant>> rows);

    int fieldCount() const { return m_fieldCount; }
    qint64 rowCount() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    QVariant value(int field, qint64 row) const;
    // The cell as text: numbers in plain decimal, a never-written cell as "".
    QString text(int field, qint64 row) const;
    // The cell as a number; a cell that holds no number gives 0.
    qint64 number(int field, qint64 row) const;

private:
    int m_fieldCount = 0;
    QVector<QVector<QVariant>> m_rows;
};
