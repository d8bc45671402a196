#include "PartyRecords.h"

#include "C_Connections.h"
#include "Database.h"
#include "Dates.h"
#include "IdList.h"
#include "Messages.h"
#include "Session.h"

#include <QSet>
#include <iterator>

namespace PartyRecords {
namespace {

const QString kNoSearchRow = QStringLiteral("La consulta realizada NO existe!!!");

// The list's field that shows the party's document type.
constexpr int kDocumentTypeField = 1;

// Every read joins the party to its document type: a party whose type is unknown is neither
// found, listed nor counted.
QString joined(const Party& party) {
    return QStringLiteral(" FROM TC_Document INNER JOIN %1 ON TC_Document.Id = %1.IdDocument ")
        .arg(party.table);
}

// The fields of the list, and its order.
QString listColumns(const Party& party) {
    return QStringLiteral("SELECT %1.Name, TC_Document.Description, %1.Documents, "
                          "%1.StreetAddress, %1.Phone, %1.Email, %1.Observations, %1.CreateDate, "
                          "%1.Id")
        .arg(party.table);
}

QString listOrder(const Party& party) {
    return QStringLiteral("ORDER BY %1.Name, %1.Id").arg(party.table);
}

QVariantList values(const Fields& fields) {
    return {fields.Name,  fields.IdDocument, fields.Documents,    fields.StreetAddress,
            fields.Phone, fields.Email,      fields.Observations, fields.Id_User};
}

} // namespace

const Party& client() {
    static const Party party{
        QStringLiteral("Client"), QStringLiteral("Id_user"), QStringLiteral("Project"),
        QStringLiteral("Id_Client"),
        QStringLiteral("El cliente tiene proyectos registrados y no se puede eliminar.")};
    return party;
}

const Party& provider() {
    static const Party party{QStringLiteral("Provider"), QStringLiteral("Id_User"),
                             QStringLiteral("Suppliers_List_Prices"), QStringLiteral("Id_Provider"),
                             QStringLiteral("El proveedor tiene precios registrados en la lista "
                                            "de precios y no se puede eliminar.")};
    return party;
}

std::optional<RecordArray> search(const Party& party, const QString& op_Search,
                                  const QString& value, const QString& connectionString) {
    const QString column =
        op_Search == QLatin1String("Name") ? QStringLiteral("Name") : QStringLiteral("Documents");
    const QString sql =
        QStringLiteral("SELECT %1.Name, TC_Document.Description, %1.Documents, "
                       "%1.StreetAddress, %1.Phone, %1.Email, %1.Observations, %1.IdDocument")
            .arg(party.table) +
        joined(party) + QStringLiteral("WHERE %1.%2 = ? ORDER BY %1.Id").arg(party.table, column);
    return Db::rowFetch(connectionString, {sql, {value}}, {kNoSearchRow});
}

std::optional<RecordArray> list(const Party& party, const QString& noRowText) {
    return Db::rowFetch(C_Connections().StringConnect_Access(),
                        {listColumns(party) + joined(party) + listOrder(party), {}}, {noRowText});
}

std::optional<RecordArray> listIds(const Party& party, const QString& noRowText) {
    // The Ids in the list's order come from the index of the names alone; the parties whose
    // type is unknown, which the list leaves out, are read apart (through the index of the
    // types; there are none but in a damaged file) and taken out.
    const QString connection = C_Connections().StringConnect_Access();
    const std::optional<RecordArray> all = Db::rowFetch(
        connection,
        {QStringLiteral("SELECT %1.Id FROM %1 ").arg(party.table) + listOrder(party), {}},
        {noRowText});
    Db::ReadReport report{kNoSearchRow};
    report.silentNoRow = true;
    const std::optional<RecordArray> unlisted =
        all ? Db::rowFetch(connection,
                           {QStringLiteral("SELECT %1.Id FROM %1 WHERE NOT EXISTS (SELECT 1 FROM "
                                           "TC_Document WHERE TC_Document.Id = %1.IdDocument)")
                                .arg(party.table),
                            {}},
                           report)
            : std::nullopt;
    if (!unlisted)
        return all;
    QSet<qint64> left;
    for (qint64 r = 0; r < unlisted->rowCount(); ++r)
        left.insert(unlisted->number(0, r));
    QVector<QVariant> listed;
    for (qint64 r = 0; r < all->rowCount(); ++r) {
        if (!left.contains(all->number(0, r)))
            listed.append(all->value(0, r));
    }
    if (listed.isEmpty()) {
        // As the read of a list that finds no row says it.
        Messages::show(noRowText, Messages::Icon::Warning, Messages::Buttons::Ok,
                       QStringLiteral("Información!"));
        return std::nullopt;
    }
    return RecordArray(1, std::move(listed));
}

Db::Statement longestTextsStatement(const Party& party, int field, int most) {
    static const char* const kListed[] = {
        "%1.Name",  "TC_Document.Description", "%1.Documents", "%1.StreetAddress", "%1.Phone",
        "%1.Email", "%1.Observations",         "%1.CreateDate"};
    if (field < 0 || field >= int(std::size(kListed)) || most < 1)
        return {};
    if (field == kDocumentTypeField) {
        // Every party of a type shows the same text: one party of each type in use will do,
        // found through the index of the types instead of sorting every party.
        const QString first =
            QStringLiteral("(SELECT min(P.Id) FROM %1 P WHERE P.IdDocument = TC_Document.Id)")
                .arg(party.table);
        return {QStringLiteral("SELECT %1, length(TC_Document.Description) FROM TC_Document "
                               "WHERE %1 IS NOT NULL ORDER BY 2 DESC, 1 LIMIT %2")
                    .arg(first)
                    .arg(most),
                {}};
    }
    // The client's texts are walked from the longest down through an index of their lengths;
    // equal lengths in the index's order, so that the walk stops after `most` rows even where
    // every text has the same length (the dates).
    const QString text =
        QString::fromLatin1(kListed[field]).replace(QLatin1String("%1"), party.table);
    return {QStringLiteral("SELECT %1.Id, length(%2)").arg(party.table, text) + joined(party) +
                QStringLiteral("ORDER BY length(%1) DESC, %2.Id DESC LIMIT %3")
                    .arg(text, party.table)
                    .arg(most),
            {}};
}

std::optional<RecordArray> longestTexts(const Party& party, int field, int most) {
    const Db::Statement statement = longestTextsStatement(party, field, most);
    if (statement.sql.isEmpty())
        return std::nullopt;
    Db::ReadReport report{kNoSearchRow};
    report.silentNoRow = true;
    return Db::rowFetch(C_Connections().StringConnect_Access(), statement, report);
}

std::optional<RecordArray> listRows(const Party& party, const QVector<qint64>& ids) {
    if (ids.isEmpty() || ids.size() > IdList::kMostPerStatement)
        return std::nullopt;
    Db::ReadReport report{kNoSearchRow};
    // Rows deleted meanwhile by another counter are simply not there.
    report.silentNoRow = true;
    return Db::rowFetch(C_Connections().StringConnect_Access(),
                        {listColumns(party) + joined(party) +
                             QStringLiteral("WHERE %1.Id IN (%2)")
                                 .arg(party.table, IdList::placeholders(int(ids.size()))),
                         IdList::values(ids)},
                        report);
}

qint64 count(const Party& party, const QString& noRowText) {
    const QString sql = QStringLiteral("SELECT count(%1.Id)").arg(party.table) + joined(party);
    return Db::valueFetch(C_Connections().StringConnect_Access_consult(), {sql, {}}, {noRowText});
}

bool documentTaken(const Party& party, const QString& document) {
    // The first comparison goes through the index (which ignores case, as the column does);
    // the second keeps the check exact.
    const QString consult = C_Connections().StringConnect_Access_consult();
    const QString sql = QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %1.Documents = ? AND "
                                       "%1.Documents = %2)")
                            .arg(party.table, Db::dialect(consult).exact(QStringLiteral("?")));
    return Db::valueFetch(consult, {sql, {document, document}},
                          {QStringLiteral("El cliente ingresado NO existe!!!"), true}) == 1;
}

QString add(const Party& party, const Fields& fields) {
    if (refuseWithoutUser(fields.Id_User))
        return {};
    QVariantList bound = values(fields);
    bound << Dates::todayStored();
    return Db::writeStatement(
        C_Connections().StringConnect_Access(),
        {QStringLiteral("INSERT INTO %1 (Name, IdDocument, Documents, StreetAddress, Phone, "
                        "Email, Observations, %2, CreateDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
             .arg(party.table, party.userColumn),
         bound});
}

QString update(const Party& party, qint64 id, const Fields& fields) {
    if (refuseWithoutUser(fields.Id_User))
        return {};
    QVariantList bound = values(fields);
    bound << Dates::todayStored() << id;
    return Db::writeStatement(
        C_Connections().StringConnect_Access(),
        {QStringLiteral("UPDATE %1 SET Name = ?, IdDocument = ?, Documents = ?, "
                        "StreetAddress = ?, Phone = ?, Email = ?, Observations = ?, %2 = ?, "
                        "CreateDate = ? WHERE %1.Id = ?")
             .arg(party.table, party.userColumn),
         bound});
}

QString remove(const Party& party, qint64 id) {
    bool referred = false;
    QString result;
    {
        // The check and the delete see the same rows: nothing can refer to the party between
        // the two.
        Db::WriteTransaction transaction(C_Connections().StringConnect_Access());
        const std::optional<RecordArray> referring =
            transaction.select({QStringLiteral("SELECT count(*) FROM %1 WHERE %1.%2 = ?")
                                    .arg(party.referringTable, party.referringColumn),
                                {id}});
        referred = referring && !referring->isEmpty() && referring->number(0, 0) > 0;
        if (!referred) {
            transaction.exec(
                {QStringLiteral("DELETE FROM %1 WHERE %1.Id = ?").arg(party.table), {id}});
            result = transaction.commit();
        }
    }
    if (referred) {
        Messages::show(party.refusalText, Messages::Icon::Warning, Messages::Buttons::Ok,
                       QStringLiteral("Error"));
        return {};
    }
    return result;
}

} // namespace PartyRecords
