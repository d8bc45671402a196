/*
 * Forwards each client operation to PartyRecords with the client description: search, full and
 * paged listing, count, document check, insert, update and delete. The paged readers let a screen
 * take the Ids first and then fetch rows for a slice of them, and Q_ChargeClient counts the same
 * set that ChargeClient lists.
 */
#include "C_CRUD_client.h"

#include "C_Connections.h"
#include "PartyRecords.h"

std::optional<RecordArray> C_CRUD_client::Charge_List_Client(const QString& op_Search,
                                                             const QString& MODE) const {
    // MODE is passed on as the DateSearch argument, with the consult connection string as
    // StringBD.
    return TRAER_ARRAY_List_Client(op_Search, MODE, C_Connections().StringConnect_Access_consult());
}

std::optional<RecordArray> C_CRUD_client::TRAER_ARRAY_List_Client(const QString& op_Search,
                                                                  const QString& DateSearch,
                                                                  const QString& StringBD) const {
    return PartyRecords::search(PartyRecords::client(), op_Search, DateSearch, StringBD);
}

std::optional<RecordArray> C_CRUD_client::ChargeClient() const {
    // list and listIds get the same message text, so the full list and its Ids report alike.
    return PartyRecords::list(PartyRecords::client(), QStringLiteral("El insumo NO existe!!!"));
}

std::optional<RecordArray> C_CRUD_client::ChargeClientIds() const {
    return PartyRecords::listIds(PartyRecords::client(), QStringLiteral("El insumo NO existe!!!"));
}

// field and most go to PartyRecords::longestTexts unchanged.
std::optional<RecordArray> C_CRUD_client::LongestClientTexts(int field, int most) const {
    return PartyRecords::longestTexts(PartyRecords::client(), field, most);
}

std::optional<RecordArray> C_CRUD_client::ChargeClientRows(const QVector<qint64>& ids) const {
    // The ids may be any subset of those ChargeClientIds returned, for example one page of them.
    return PartyRecords::listRows(PartyRecords::client(), ids);
}

qint64 C_CRUD_client::Q_ChargeClient() const {
    // count gets its own message text, apart from the one the lists use.
    return PartyRecords::count(
        PartyRecords::client(),
        QStringLiteral("La Base de Datos notiene clientes en este momento!!!"));
}

bool C_CRUD_client::Document_Taken(const QString& Documents) const {
    // The check is made against clients only.
    return PartyRecords::documentTaken(PartyRecords::client(), Documents);
}

QString C_CRUD_client::Add_Client(const QString& Name, qint64 IdDocument, const QString& Documents,
                                  const QString& StreetAddress, const QString& Phone,
                                  const QString& Email, const QString& Observations,
                                  qint64 Id_User) const {
    // The record takes the values in the order of the parameters, from Name to Id_User.
    return PartyRecords::add(PartyRecords::client(), {Name, IdDocument, Documents, StreetAddress,
                                                      Phone, Email, Observations, Id_User});
}

QString C_CRUD_client::Update_Client(qint64 id, const QString& Name, qint64 IdDocument,
                                     const QString& Documents, const QString& StreetAddress,
                                     const QString& Phone, const QString& Email,
                                     const QString& Observations, qint64 Id_User) const {
    return PartyRecords::update(
        PartyRecords::client(), id,
        {Name, IdDocument, Documents, StreetAddress, Phone, Email, Observations, Id_User});
}

QString C_CRUD_client::Delete_client(qint64 id) const {
    // Whatever PartyRecords::remove returns is handed back unchanged.
    return PartyRecords::remove(PartyRecords::client(), id);
}
