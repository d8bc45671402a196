/*
 * Holds a fetch as one flat row-major vector, so cell (field, row) sits at row * fieldCount +
 * field.
 */
#include "RecordArray.h"

RecordArray::RecordArray(int fieldCount, const QVector<QVector<QVariant>>& rows)
    : m_fieldCount(fieldCount)
    , m_rowCount(rows.size()) {
    m_cells.reserve(rows.size() * fieldCount);
    for (const QVector<QVariant>& row : rows) {
        Q_ASSERT(row.size() == fieldCount);
        m_cells += row;
    }
}

RecordArray::RecordArray(int fieldCount, QVector<QVariant> cells)
    : m_fieldCount(fieldCount)
    , m_rowCount(fieldCount > 0 ? cells.size() / fieldCount : 0)
    , m_cells(std::move(cells)) {
    Q_ASSERT(fieldCount > 0 ? m_cells.size() % fieldCount == 0 : m_cells.isEmpty());
}

QVariant RecordArray::value(int field, qint64 row) const {
    Q_ASSERT(row >= 0 && row < m_rowCount);
    Q_ASSERT(field >= 0 && field < m_fieldCount);
    // With 3 fields, field 1 of row 2 is cell 2 * 3 + 1 = 7.
    return m_cells.at(row * m_fieldCount + field);
}

QString RecordArray::text(int field, qint64 row) const {
    const QVariant cell = value(field, row);
    return cell.isNull() ? QString() : cell.toString();
}

qint64 RecordArray::number(int field, qint64 row) const {
    bool ok = false;
    const qint64 n = value(field, row).toLongLong(&ok);
    // A cell that does not convert, such as null or non-numeric text, gives 0 instead of a partial
    // value.
    return ok ? n : 0;
}
