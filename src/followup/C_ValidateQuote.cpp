#include "C_ValidateQuote.h"

#include "C_Connections.h"
#include "Database.h"
#include "Dates.h"

#include <QDate>

namespace {

const QString kQuotations =
    QStringLiteral(" FROM Project WHERE Project.CampoType_Operator = 'Cotización'");
// The condition of the partial index Project_Open_Quotations, word for word: a partial index
// serves only a statement that repeats its condition.
const QString kOpenQuotations = QStringLiteral(" WHERE Project.CampoType_Operator = 'Cotización'"
                                               " AND Project.State_Project IS DISTINCT FROM "
                                               "'Expiro'");
const QString kExpire =
    QStringLiteral("UPDATE Project SET State_Project = 'Expiro' WHERE Project.Id = ?");

} // namespace

Db::Statement C_ValidateQuote::expiryStatement(const QString& connectionString,
                                               const QDate& today) {
    // The index Project_Open_Quotations holds only the quotations not yet marked, by date, so
    // the statement visits just the ones it marks, and a start with nothing to mark costs one
    // index probe. The planner is told to take it where it takes such a hint: other indexes
    // start with the kind too. Stored dates are ISO text, which sorts as the dates do; a date
    // that is no real calendar day (2023-02-29) is never marked.
    const Db::Dialect& sql = Db::dialect(connectionString);
    return {
        QStringLiteral("UPDATE ") +
            sql.throughIndex(QStringLiteral("Project"), QStringLiteral("Project_Open_Quotations")) +
            QStringLiteral(" SET State_Project = 'Expiro'") + kOpenQuotations +
            QStringLiteral(" AND Project.CreateDate >= '0001-01-01'"
                           " AND Project.CreateDate < ? AND ") +
            sql.isCalendarDay(QStringLiteral("Project.CreateDate")),
        {Dates::toStored(today.addDays(-kValidDays))}};
}

bool C_ValidateQuote::UpdateStateQuote(int waitMilliseconds) const {
    bool timedOut = false;
    const QString data = C_Connections().StringConnect_Access();
    Db::writeStatement(data, expiryStatement(data, QDate::currentDate()),
                       {true, &timedOut, waitMilliseconds});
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
