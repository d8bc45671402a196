/*
 * Forwards each provider operation to PartyRecords with the provider description, so providers
 * share the search, document check, insert, update and delete code that clients use. Only
 * Charge_List_Provider adds anything: the consult connection string.
 */
#include "C_CRUD_Provider.h"

#include "C_Connections.h"
#include "PartyRecords.h"

std::optional<RecordArray> C_CRUD_Provider::Charge_List_Provider(const QString& op_Search,
                                                                 const QString& MODE) const {
    // MODE is passed on as the DateSearch argument, with the consult connection string as
    // StringBD.
    return TRAER_ARRAY_List_Provider(op_Search, MODE,
                                     C_Connections().StringConnect_Access_consult());
}

std::optional<RecordArray>
C_CRUD_Provider::TRAER_ARRAY_List_Provider(const QString& op_Search, const QString& DateSearch,
                                           const QString& StringBD) const {
    return PartyRecords::search(PartyRecords::provider(), op_Search, DateSearch, StringBD);
}

bool C_CRUD_Provider::Document_Taken(const QString& Documents) const {
    // The check is made against providers only.
    return PartyRecords::documentTaken(PartyRecords::provider(), Documents);
}

QString C_CRUD_Provider::Add_Provider(const QString& Name, qint64 IdDocument,
                                      const QString& Documents, const QString& StreetAddress,
                                      const QString& Phone, const QString& Email,
                                      const QString& Observations, qint64 Id_User) const {
    // The record takes the values in the order of the parameters, from Name to Id_User.
    return PartyRecords::add(PartyRecords::provider(), {Name, IdDocument, Documents, StreetAddress,
                                                        Phone, Email, Observations, Id_User});
}

QString C_CRUD_Provider::Update_Provider(qint64 id, const QString& Name, qint64 IdDocument,
                                         const QString& Documents, const QString& StreetAddress,
                                         const QString& Phone, const QString& Email,
                                         const QString& Observations, qint64 Id_User) const {
    return PartyRecords::update(
        PartyRecords::provider(), id,
        {Name, IdDocument, Documents, StreetAddress, Phone, Email, Observations, Id_User});
}

QString C_CRUD_Provider::Delete_Provider(qint64 id) const {
    // Whatever PartyRecords::remove returns is handed back unchanged.
    return PartyRecords::remove(PartyRecords::provider(), id);
}
