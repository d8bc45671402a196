#include "C_ValidateQuote.h"

#include "C_Connections.h"
#include "Database.h"
#include "Dates.h"

#include <QDate>

namespace {

const QString kQuotations =
    QStringLiteral(" FROM Project WHERE Project.CampoType_Operator = 'Cotización'");
// The condition of the partial index Project_Open_Quotations, word for word: SQLite uses a
// partial index only for a statement that repeats its condition.
const QString kOpenQuotations = QStringLiteral(" WHERE Project.CampoType_Operator = 'Cotización'"
                                               " AND Project.State_Project IS NOT 'Expiro'");
const QString kExpire =
    QStringLiteral("UPDATE Project SET State_Project = 'Expiro' WHERE Project.Id = ?");

} // namespace

Db::Statement C_ValidateQuote::expiryStatement(const QDate& today) {
    // The index Project_Open_Quotations holds only the quotations not yet marked, by date, so
    // the statement visits just the ones it marks, and a start with nothing to mark costs one
    // index probe. The planner is told to take it: other indexes start with the kind too.
    // Stored dates are ISO text, which sorts as the dates do. date(x, '+0 days') gives x back
    // only for a real calendar day written yyyy-MM-dd (it moves 2023-02-29 on to March), so
    // an unreadable date is never marked.
    return {QStringLiteral("UPDATE Project INDEXED BY Project_Open_Quotations"
                           " SET State_Project = 'Expiro'") +
                kOpenQuotations +
                QStringLiteral(" AND Project.CreateDate >= '0001-01-01'"
                               " AND Project.CreateDate < ?"
                               " AND date(Project.CreateDate, '+0 days') IS Project.CreateDate"),
            {Dates::toStored(today.addDays(-kValidDays))}};
}

bool C_ValidateQuote::UpdateStateQuote(int waitMilliseconds) const {
    bool timedOut = false;
    Db::writeStatement(C_Connections().StringConnect_Access(),
                       expiryStatement(QDate::currentDate()), {true, &timedOut, waitMilliseconds});
    return !timedOut;
}

qint64 C_ValidateQuote::Q_SearchQuote() const {
    return Db::valueFetch(C_Connections().StringConnect_Access_consult(),
                          {QStringLiteral("SELECT count(Project.Id)") + kQuotations, {}},
                          {QStringLiteral("El recibo ingresado NO existe!!!")});
}

std::optional<RecordArray> C_ValidateQuote::SearchQuote() const {
    return Db::rowFetch(C_Connections().StringConnect_Access(),
                        {QStringLiteral("SELECT Project.Id, Project.CreateDate") + kQuotations +
                             QStringLiteral(" ORDER BY Project.Id"),
                         {}},
                        {QStringLiteral("El insumo NO existe!!!")});
}

QString C_ValidateQuote::Update_Project(qint64 id) const {
    return Db::writeStatement(C_Connections().StringConnect_Access(), {kExpire, {id}});
}
