#pragma once

#include <QString>
#include <QVariantList>
#include <QVector>

// A list of row identifiers bound into "... IN (?, ?, ?)": a page of a long list read by the
// identifiers of its rows.
namespace IdList {

// At most this many identifiers go into one statement, well within every engine's limit of
// bound values.
constexpr int kMostPerStatement = 500;

// "?, ?, ?" for `count` values.
inline QString placeholders(int count) {
    QString out;
    out.reserve(count * 3);
    for (int i = 0; i < count; ++i)
        out += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return out;
}

inline QVariantList values(const QVector<qint64>& ids) {
    QVariantList out;
    out.reserve(ids.size());
    for (qint64 id : ids)
        out.append(id);
    return out;
}

} // namespace IdList
