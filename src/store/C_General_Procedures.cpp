/*
 * Looks up ids, lists and the initial configuration through the Db fetch helpers. Table names pass
 * through Schema::checkedTable and columns come from fixed mode maps, so only those names are
 * written into the SQL; searched values are bound as parameters. An unknown table, mode or search
 * kind leaves the statement empty, and it is still handed to Db. Every read except Config uses the
 * read-only consult string.
 */
#include "C_General_Procedures.h"

#include "C_Connections.h"
#include "Database.h"
#include "Schema.h"

namespace {

const QString kNoClient = QStringLiteral("El cliente ingresado NO existe!!!");
const QString kNoReceipt = QStringLiteral("El recibo ingresado NO existe!!!");
const QString kNoId = QStringLiteral("No se encontro id seleccionado!!!");
const QString kNoConfig = QStringLiteral("la configuración inicial no esta!!!");

// Maps a listing mode to the column shown beside Id. "Charge" and "Add_Descrip" both list
// Description; any other mode gives an empty name, which leaves the statement empty.
QString listedColumn(const QString& mode) {
    if (mode == QLatin1String("Charge") || mode == QLatin1String("Add_Descrip"))
        return QStringLiteral("Description");
    if (mode == QLatin1String("Add_Doc"))
        return QStringLiteral("Documents");
    if (mode == QLatin1String("Add_Name"))
        return QStringLiteral("Name");
    if (mode == QLatin1String("User"))
        return QStringLiteral("Nick");
    return {};
}

// Maps a search kind to the text column it compares. "project" is absent because Recover_Id
// handles it with a numeric comparison.
QString searchedColumn(const QString& mode) {
    if (mode == QLatin1String("Name"))
        return QStringLiteral("Name");
    if (mode == QLatin1String("Doc"))
        return QStringLiteral("Documents");
    if (mode == QLatin1String("User"))
        return QStringLiteral("Nick");
    return {};
}

// A number typed or listed as text, for a number column; a text that is no number is bound as
// NULL, which no row holds, so the lookup finds nothing (as the file's loose comparison of a
// text with a number does, where a server would refuse the statement).
QVariant numberOrNothing(const QString& text) {
    // " 42 " trims to 42 and binds as a LongLong; "4a" fails and binds a null LongLong.
    bool isNumber = false;
    const qint64 number = text.trimmed().toLongLong(&isNumber);
    return isNumber ? QVariant(number) : QVariant(QMetaType(QMetaType::LongLong));
}

} // namespace

std::optional<RecordArray> C_General_Procedures::Datos_Charge(const QString& TABLA,
                                                              const QString& MODE) const {
    return TRAER_ARRAY_Datos_Charge(TABLA, MODE, C_Connections().StringConnect_Access_consult());
}

std::optional<RecordArray>
C_General_Procedures::TRAER_ARRAY_Datos_Charge(const QString& TABLA, const QString& MODE,
                                               const QString& STRINGDECONECCION) const {
    const QString table = Schema::checkedTable(TABLA);
    const QString column = listedColumn(MODE);
    // An unknown table or mode leaves the statement empty: an unexpected error.
    QString sql;
    if (!table.isEmpty() && !column.isEmpty())
        sql = QStringLiteral("SELECT %1.Id, %1.%2 FROM %1 ORDER BY %1.Id").arg(table, column);
    return Db::rowFetch(STRINGDECONECCION, {sql, {}}, {kNoClient, true});
}

// Keyset paging returns the rows after afterId in Id order, at most `most` of them. With afterId
// 200 and most 50, the next call passes the last Id read. A `most` of 0 or less leaves the
// statement empty.
std::optional<RecordArray> C_General_Procedures::Datos_Charge_After(const QString& TABLA,
                                                                    const QString& MODE,
                                                                    qint64 afterId,
                                                                    int most) const {
    const QString table = Schema::checkedTable(TABLA);
    const QString column = listedColumn(MODE);
    QString sql;
    if (!table.isEmpty() && !column.isEmpty() && most > 0)
        sql = QStringLiteral("SELECT %1.Id, %1.%2 FROM %1 WHERE %1.Id > ? ORDER BY %1.Id LIMIT %3")
                  .arg(table, column)
                  .arg(most);
    Db::ReadReport report{kNoClient, true};
    // Rows deleted since the list was counted leave the last page short: no warning.
    report.silentNoRow = true;
    return Db::rowFetch(C_Connections().StringConnect_Access_consult(), {sql, {afterId}}, report);
}

// Counts the rows of a checked table; an unknown table leaves the statement empty.
qint64 C_General_Procedures::Q_Combo(const QString& TABLA) const {
    const QString table = Schema::checkedTable(TABLA);
    QString sql;
    if (!table.isEmpty())
        // Id is never empty, so count(*) counts the same rows, and SQLite answers it from the
        // table's smallest index instead of reading every row.
        sql = QStringLiteral("select count(*) from %1").arg(table);
    return Db::valueFetch(C_Connections().StringConnect_Access_consult(), {sql, {}},
                          {kNoReceipt, true});
}

// op_Search picks the comparison. Name, Doc or User compare a text column with DateSearch;
// "project" compares Id_Operator with it as a number, among invoices only. Any other kind leaves
// the statement empty while DateSearch is still bound.
qint64 C_General_Procedures::Recover_Id(const QString& op_Search, const QString& TABLA,
                                        const QString& DateSearch) const {
    const QString table = Schema::checkedTable(TABLA);
    QString sql;
    QVariant value = DateSearch;
    if (!table.isEmpty()) {
        const QString column = searchedColumn(op_Search);
        if (!column.isEmpty()) {
            // With several matches, ORDER BY Id puts the lowest Id first.
            sql = QStringLiteral("select %1.id from %1 where %1.%2 = ? ORDER BY %1.Id")
                      .arg(table, column);
        } else if (op_Search == QLatin1String("project")) {
            sql = QStringLiteral("select %1.id from %1 where %1.Id_Operator = ? AND "
                                 "%1.CampoType_Operator = 'Factura' ORDER BY %1.Id")
                      .arg(table);
            value = numberOrNothing(DateSearch);
        }
    }
    return Db::valueFetch(C_Connections().StringConnect_Access_consult(), {sql, {value}}, {kNoId});
}

// Finds the row with this Description whose Id_TC_Inputs equals IdInput read as a number; an
// IdInput that is no number matches no row.
qint64 C_General_Procedures::Recover_Id_Detail(const QString& TABLA, const QString& DateSearch,
                                               const QString& IdInput) const {
    const QString table = Schema::checkedTable(TABLA);
    QString sql;
    if (!table.isEmpty())
        sql = QStringLiteral("select %1.id from %1 where %1.Description = ? AND "
                             "%1.Id_TC_Inputs = ? ORDER BY %1.Id")
                  .arg(table);
    return Db::valueFetch(C_Connections().StringConnect_Access_consult(),
                          {sql, {DateSearch, numberOrNothing(IdInput)}}, {kNoId});
}

// Reads Config row 1 (wallpaper, head and foot) through the read-write string rather than the
// consult string.
std::optional<RecordArray> C_General_Procedures::Config() const {
    return Db::rowFetch(
        C_Connections().StringConnect_Access(),
        {QStringLiteral("SELECT Config.WallPaper, Config.Head, Config.Foot FROM Config "
                        "WHERE Config.Id = 1"),
         {}},
        {kNoConfig});
}
