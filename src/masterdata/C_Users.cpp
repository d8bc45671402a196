#include "C_Users.h"

#include "C_Connections.h"
#include "Database.h"
#include "Dates.h"
#include "PasswordHash.h"

std::optional<RecordArray> C_Users::User_Compary(const QString& Nick) const {
    return Db::rowFetch(
        C_Connections().StringConnect_Access(),
        {QStringLiteral("SELECT Users.Nick, Users.Password, TC_Rolls.Alias FROM TC_Rolls "
                        "INNER JOIN Users ON TC_Rolls.Id = Users.Id_TC_Rolls "
                        "WHERE Users.Nick = ? ORDER BY Users.Id"),
         {Nick}},
        {QStringLiteral("El Usuario NO existe!!!")});
}

QString C_Users::Add_User(qint64 Id_Rolls, const QString& Name, const QString& Documents,
                          const QString& Nick, const QString& Phone,
                          const QString& Password) const {
    const QString hash = PasswordHash::hash(Password);
    if (hash.isEmpty())
        return {};
    return Db::writeStatement(
        C_Connections().StringConnect_Access(),
        {QStringLiteral("INSERT INTO Users (Id_TC_Rolls, Name, Documents, Nick, Phone, Password, "
                        "CreateDate) VALUES (?, ?, ?, ?, ?, ?, ?)"),
         {Id_Rolls, Name, Documents, Nick, Phone, hash, Dates::todayStored()}});
}
