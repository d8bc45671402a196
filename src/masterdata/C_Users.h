#pragma once

#include "RecordArray.h"

#include <QString>
#include <optional>

// The users and their roles. Passwords go in as typed and are stored only as hashes.
class C_Users {
public:
    // Nick (as stored), password hash, role alias and Users.Id of the users with that nick
    // (case ignored); the first row delivered is the one that counts.
    std::optional<RecordArray> User_Compary(const QString& Nick) const;

    // The users with that name (op_Search "Name") or nick (any other op_Search), first
    // created first: Name, Documents, Nick, Phone, Password, role description, Id_TC_Rolls,
    // Users.Id. The Password field is always empty: a stored password never leaves the store.
    std::optional<RecordArray> Charge_List_User(const QString& op_Search,
                                                const QString& DateSearch) const;

    // Whether a stored user has exactly this document number.
    bool Document_Taken(const QString& Documents) const;

    QString Add_User(qint64 Id_Rolls, const QString& Name, const QString& Documents,
                     const QString& Nick, const QString& Phone, const QString& Password) const;

    // Rewrites the user; an empty Password keeps the stored one. "OK" also when no user has
    // that id, as every write statement.
    QString Update_User(qint64 id, qint64 Id_Rolls, const QString& Name, const QString& Documents,
                        const QString& Nick, const QString& Phone, const QString& Password) const;
};
