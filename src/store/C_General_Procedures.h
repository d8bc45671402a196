#pragma once

#include "RecordArray.h"

#include <QString>
#include <optional>

// The lookups every screen shares: a two-column list of a catalogue or master table, the row
// count of a table, the identifier of a row found by a value, and the configuration row.
// Table names are checked against the schema; an unknown one is an unexpected error.
class C_General_Procedures {
public:
    // Rows (Id, column) of TABLA in Id order; MODE picks the column:
    // "Charge"/"Add_Descrip" Description, "Add_Doc" Documents, "Add_Name" Name, "User" Nick.
    std::optional<RecordArray> Datos_Charge(const QString& TABLA, const QString& MODE) const;
    std::optional<RecordArray> TRAER_ARRAY_Datos_Charge(const QString& TABLA, const QString& MODE,
                                                        const QString& STRINGDECONECCION) const;

    // A page of the same rows: at most `most` of them, those after the Id `afterId`.
    std::optional<RecordArray> Datos_Charge_After(const QString& TABLA, const QString& MODE,
                                                  qint64 afterId, int most) const;

    qint64 Q_Combo(const QString& TABLA) const;

    // op_Search: "Name", "Doc", "User" (nick) or "project" (an invoice's number). 0 when none.
    qint64 Recover_Id(const QString& op_Search, const QString& TABLA,
                      const QString& DateSearch) const;
    qint64 Recover_Id_Detail(const QString& TABLA, const QString& DateSearch,
                             const QString& IdInput) const;

    // One row: WallPaper, Head, Foot.
    std::optional<RecordArray> Config() const;
};
