/*
 * Reads and writes the workshop's details in row 1 of Workshop_Details: searchStatement holds the
 * read's SQL, detailsAt turns one fetched row into WorkshopDetails, and SearchWorkshop joins the
 * two while telling a missing row apart from a failed read.
 */
#include "C_Workshop.h"

#include "C_Connections.h"
#include "Database.h"

Db::Statement C_Workshop::searchStatement() {
    return {QStringLiteral("SELECT Name, Nit, Address, City, Phone, Email, Tax_Regime,"
                           " Payment_Terms, Logo FROM Workshop_Details WHERE Id = 1"),
            {}};
}

WorkshopDetails C_Workshop::detailsAt(const RecordArray& rows, qint64 row) {
    WorkshopDetails details;
    // The pointers follow the SELECT's column order, Name through Logo; a column added to one must
    // be added to the other at the same place, or fields shift.
    QString* const fields[] = {&details.name,      &details.nit,          &details.address,
                               &details.city,      &details.phone,        &details.email,
                               &details.taxRegime, &details.paymentTerms, &details.logo};
    for (int field = 0; field < int(std::size(fields)); ++field)
        *fields[field] = rows.text(field, row);
    return details;
}

std::optional<WorkshopDetails> C_Workshop::SearchWorkshop() const {
    Db::ReadReport report;
    // With silentNoRow and noRowSeen a missing row gives nullopt without a message but sets noRow,
    // so it can be answered with empty details rather than failure.
    report.silentNoRow = true;
    bool noRow = false;
    report.noRowSeen = &noRow;
    const std::optional<RecordArray> row =
        Db::rowFetch(C_Connections().StringConnect_Access(), searchStatement(), report);
    if (!row)
        return noRow ? std::optional<WorkshopDetails>(WorkshopDetails{}) : std::nullopt;
    return detailsAt(*row, 0);
}

QString C_Workshop::Update_Workshop(const WorkshopDetails& d) const {
    return Db::writeStatement(
        C_Connections().StringConnect_Access(),
        {QStringLiteral("INSERT INTO Workshop_Details (Id, Name, Nit, Address, City, Phone, Email,"
                        " Tax_Regime, Payment_Terms, Logo) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                        " ON CONFLICT (Id) DO UPDATE SET Name = excluded.Name,"
                        " Nit = excluded.Nit, Address = excluded.Address, City = excluded.City,"
                        " Phone = excluded.Phone, Email = excluded.Email,"
                        " Tax_Regime = excluded.Tax_Regime,"
                        " Payment_Terms = excluded.Payment_Terms, Logo = excluded.Logo"),
         {d.name, d.nit, d.address, d.city, d.phone, d.email, d.taxRegime, d.paymentTerms,
          d.logo}});
}
