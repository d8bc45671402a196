#pragma once

#include "C_Project.h"
#include "Database.h"
#include "RecordArray.h"

#include <QDate>
#include <QString>
#include <optional>

// Marks stored quotations that have run out as expired; runs once at every start, before the
// login. A quotation is valid on the fifteenth day after the day it was stored and expires
// from the sixteenth on.
class C_ValidateQuote {
public:
    static constexpr int kValidDays = C_Project::kQuotationValidDays;

    // Marks every quotation not yet expired that is past its validity, in one statement. A
    // date that is not a calendar day written yyyy-MM-dd is left alone. While another counter
    // holds the database longer than the wait (milliseconds; negative: the store's default),
    // nothing is marked and no box is shown: the answer is false and the quotations are still
    // due for a later try.
    bool UpdateStateQuote(int waitMilliseconds = -1) const;

    // The one statement of UpdateStateQuote for a given day, on the database of a connection
    // string: quotations stored before the day fifteen days earlier that are not marked yet.
    static Db::Statement expiryStatement(const QString& connectionString, const QDate& today);

    // How many quotations are stored.
    qint64 Q_SearchQuote() const;
    // Every quotation: Id, CreateDate (ISO text), in the order they were stored.
    std::optional<RecordArray> SearchQuote() const;
    // Marks one project "Expiro".
    QString Update_Project(qint64 id) const;
};
