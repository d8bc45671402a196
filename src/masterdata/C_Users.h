#pragma once

#include "RecordArray.h"

#include <QString>
#include <optional>

// The users and their roles. Passwords go in as typed and are stored only as hashes.
class C_Users {
public:
    // Nick (as stored), password hash, role alias of the users with that nick (case ignored);
    // the first row delivered is the one that counts.
    std::optional<RecordArray> User_Compary(const QString& Nick) const;

    QString Add_User(qint64 Id_Rolls, const QString& Name, const QString& Documents,
                     const QString& Nick, const QString& Phone, const QString& Password) const;
};
