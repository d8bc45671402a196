#include "RecordArray.h"

RecordArray::RecordArray(int fieldCount, QVector<QVector<QVariant>> rows)
    : m_fieldCount(fieldCount)
    , m_rows(std::move(rows)) {
}

QVariant RecordArray::value(int field, qint64 row) const {
    Q_ASSERT(row >= 0 && row < m_rows.size());
    Q_ASSERT(field >= 0 && field < m_fieldCount);
    return m_rows.at(row).at(field);
}

QString RecordArray::text(int field, qint64 row) const {
    const QVariant cell = value(field, row);
    return cell.isNull() ? QString() : cell.toString();
}

qint64 RecordArray::number(int field, qint64 row) const {
    bool ok = false;
    const qint64 n = value(field, row).toLongLong(&ok);
    return ok ? n : 0;
}
