#pragma once

#include "Database.h"
#include "RecordArray.h"
#include "WorkshopDetails.h"

#include <QString>
#include <optional>

// The workshop's own details in row 1 of Workshop_Details, which head every document.
class C_Workshop {
public:
    // The stored details; empty details when the row is missing, nullopt after a report when
    // the database cannot be read.
    std::optional<WorkshopDetails> SearchWorkshop() const;
    // The read of SearchWorkshop, for a read that must agree with others, and the details in
    // the row it gives.
    static Db::Statement searchStatement();
    static WorkshopDetails detailsAt(const RecordArray& rows, qint64 row);

    // Stores the details in row 1 (written anew if it went missing); "OK" or empty after a
    // report.
    QString Update_Workshop(const WorkshopDetails& details) const;
};
