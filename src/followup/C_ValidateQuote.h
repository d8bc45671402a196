#pragma once

#include "RecordArray.h"

#include <QString>
#include <optional>

// Marks stored quotations that have run out as expired; runs once at every start, before the
// login. A quotation is valid on the fifteenth day after the day it was stored and expires
// from the sixteenth on.
class C_ValidateQuote {
public:
    static constexpr int kValidDays = 15;

    // Examines every quotation not yet expired and marks those past their validity, all in
    // one transaction. A date that cannot be read is left alone.
    void UpdateStateQuote() const;

    // How many quotations are stored.
    qint64 Q_SearchQuote() const;
    // Every quotation: Id, CreateDate (ISO text), in the order they were stored.
    std::optional<RecordArray> SearchQuote() const;
    // Marks one project "Expiro".
    QString Update_Project(qint64 id) const;
};
