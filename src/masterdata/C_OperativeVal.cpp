/*
 * Reads and writes the single row of operating values (Id 1) through the Db helpers on the access
 * connection, and rewrites one typed value into the text form kept in storage; storedForm touches
 * no database.
 */
#include "C_OperativeVal.h"

#include "Amounts.h"
#include "C_Connections.h"
#include "Database.h"

// Only row 1 is asked for; the text given is the read's report text for when that row is not
// found.
std::optional<RecordArray> C_OperativeVal::SearchValuesOperatives() const {
    return Db::rowFetch(C_Connections().StringConnect_Access(),
                        {QStringLiteral("SELECT Id, IVA, Winner, Labor FROM TC_OperatingValues"
                                        " WHERE Id = 1"),
                         {}},
                        {QStringLiteral("El insumo NO existe!!!")});
}

QString C_OperativeVal::Update_AmdValues(const QString& iva, const QString& labor,
                                         const QString& Winner) const {
    // The values bind in the column order of the INSERT (IVA, Labor, Winner), which is also the
    // parameter order; the read returns them as IVA, Winner, Labor, so a caller pairing the two
    // must not go by position.
    return Db::writeStatement(
        C_Connections().StringConnect_Access(),
        {QStringLiteral("INSERT INTO TC_OperatingValues (Id, IVA, Labor, Winner)"
                        " VALUES (1, ?, ?, ?) ON CONFLICT (Id) DO UPDATE SET"
                        " IVA = excluded.IVA, Labor = excluded.Labor, Winner = excluded.Winner"),
         {iva, labor, Winner}});
}

std::optional<QString> C_OperativeVal::storedForm(const QString& typed) {
    QString text = typed.trimmed();
    // The stored text keeps the decimals as typed ("0.30" stays "0.30").
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    // The check sees the trimmed point form, so " 0,85 " is judged and returned as "0.85".
    if (!Amounts::decimal(text))
        return std::nullopt;
    return text;
}
