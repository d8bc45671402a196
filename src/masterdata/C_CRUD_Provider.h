#pragma once

#include "RecordArray.h"

#include <QString>
#include <optional>

// The providers: the twin of C_CRUD_client on the Provider table, without a list or count of
// all providers (the price-list screens read providers through the generic lookups).
class C_CRUD_Provider {
public:
    // Provider rows: Name, document type name, Documents, StreetAddress, Phone, Email,
    // Observations, IdDocument. op_Search "Name" searches by name, anything else by document.
    std::optional<RecordArray> Charge_List_Provider(const QString& op_Search,
                                                    const QString& MODE) const;
    std::optional<RecordArray> TRAER_ARRAY_List_Provider(const QString& op_Search,
                                                         const QString& DateSearch,
                                                         const QString& StringBD) const;

    // Whether a stored provider has exactly this document number; clients do not count.
    bool Document_Taken(const QString& Documents) const;

    QString Add_Provider(const QString& Name, qint64 IdDocument, const QString& Documents,
                         const QString& StreetAddress, const QString& Phone, const QString& Email,
                         const QString& Observations, qint64 Id_User) const;
    QString Update_Provider(qint64 id, const QString& Name, qint64 IdDocument,
                            const QString& Documents, const QString& StreetAddress,
                            const QString& Phone, const QString& Email, const QString& Observations,
                            qint64 Id_User) const;
    // Refused (a message says why, the result is empty) while the provider has price-list
    // entries.
    QString Delete_Provider(qint64 id) const;
};
