#pragma once

#include "RecordArray.h"

#include <QString>
#include <QVector>
#include <optional>

// The clients: search one by name or document number, list and count them all, and insert,
// change or delete one. Identifiers and counts are 64-bit; every value is stored as given.
class C_CRUD_client {
public:
    // Client rows: Name, document type name, Documents, StreetAddress, Phone, Email,
    // Observations, IdDocument. op_Search "Name" searches by name, anything else ("Doc") by
    // document number. Rows come in the order the clients were stored.
    std::optional<RecordArray> Charge_List_Client(const QString& op_Search,
                                                  const QString& MODE) const;
    std::optional<RecordArray> TRAER_ARRAY_List_Client(const QString& op_Search,
                                                       const QString& DateSearch,
                                                       const QString& StringBD) const;

    // Client list, by name: Name, document type name, Documents, StreetAddress, Phone, Email,
    // Observations, CreateDate (ISO text), Id.
    std::optional<RecordArray> ChargeClient() const;
    // The same list read a page at a time: the Ids in the list's order, the rows with the
    // longest texts of a field (see PartyRecords::longestTexts), and the rows of some Ids,
    // fields as ChargeClient gives them, in no particular order.
    std::optional<RecordArray> ChargeClientIds() const;
    std::optional<RecordArray> LongestClientTexts(int field, int most) const;
    std::optional<RecordArray> ChargeClientRows(const QVector<qint64>& ids) const;
    // As many as ChargeClient lists.
    qint64 Q_ChargeClient() const;

    // Whether a stored client has exactly this document number.
    bool Document_Taken(const QString& Documents) const;

    // "OK", or empty after a report.
    QString Add_Client(const QString& Name, qint64 IdDocument, const QString& Documents,
                       const QString& StreetAddress, const QString& Phone, const QString& Email,
                       const QString& Observations, qint64 Id_User) const;
    QString Update_Client(qint64 id, const QString& Name, qint64 IdDocument,
                          const QString& Documents, const QString& StreetAddress,
                          const QString& Phone, const QString& Email, const QString& Observations,
                          qint64 Id_User) const;
    // Refused (a message says why, the result is empty) while the client has projects.
    QString Delete_client(qint64 id) const;
};
