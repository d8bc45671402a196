#include "C_OperativeVal.h"

#include "C_Connections.h"
#include "Database.h"

#include <QRegularExpression>

std::optional<RecordArray> C_OperativeVal::SearchValuesOperatives() const {
    return Db::rowFetch(C_Connections().StringConnect_Access(),
                        {QStringLiteral("SELECT Id, IVA, Winner, Labor FROM TC_OperatingValues"
                                        " WHERE Id = 1"),
                         {}},
                        {QStringLiteral("El insumo NO existe!!!")});
}

QString C_OperativeVal::Update_AmdValues(const QString& iva, const QString& labor,
                                         const QString& Winner) const {
    return Db::writeStatement(
        C_Connections().StringConnect_Access(),
        {QStringLiteral("INSERT INTO TC_OperatingValues (Id, IVA, Labor, Winner)"
                        " VALUES (1, ?, ?, ?) ON CONFLICT (Id) DO UPDATE SET"
                        " IVA = excluded.IVA, Labor = excluded.Labor, Winner = excluded.Winner"),
         {iva, labor, Winner}});
}

std::optional<double> C_OperativeVal::number(const QString& stored) {
    bool ok = false;
    const double value = stored.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<QString> C_OperativeVal::storedForm(const QString& typed) {
    static const QRegularExpression decimal(QStringLiteral("^(\\d{1,9})(?:[.,](\\d{1,9}))?$"));
    const QRegularExpressionMatch match = decimal.match(typed.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(2).isEmpty() ? match.captured(1)
                                       : match.captured(1) + QLatin1Char('.') + match.captured(2);
}
