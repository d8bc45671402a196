#include "C_ValidateQuote.h"

#include "C_Connections.h"
#include "Database.h"
#include "Dates.h"

#include <QDate>

namespace {

const QString kQuotations =
    QStringLiteral(" FROM Project WHERE Project.CampoType_Operator = 'Cotización'");
const QString kExpire =
    QStringLiteral("UPDATE Project SET State_Project = 'Expiro' WHERE Project.Id = ?");

} // namespace

void C_ValidateQuote::UpdateStateQuote() const {
    if (Q_SearchQuote() == 0)
        return;
    const QDate today = QDate::currentDate();
    Db::WriteTransaction transaction(C_Connections().StringConnect_Access());
    // A quotation already marked stays marked, so only the others need a look.
    const std::optional<RecordArray> quotations = transaction.select(
        {QStringLiteral("SELECT Project.Id, Project.CreateDate") + kQuotations +
             QStringLiteral(" AND Project.State_Project IS NOT 'Expiro' ORDER BY Project.Id"),
         {}});
    if (quotations) {
        for (qint64 row = 0; row < quotations->rowCount(); ++row) {
            const QDate stored = Dates::fromStored(quotations->text(1, row));
            if (stored.isValid() && today > stored.addDays(kValidDays))
                transaction.exec({kExpire, {quotations->value(0, row)}});
        }
    }
    transaction.commit();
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
