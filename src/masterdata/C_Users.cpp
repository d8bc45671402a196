/*
 * Runs the user queries and writes: the lookup by nick for a login with the role alias joined in,
 * the listing by name or nick, an exact document check, and insert or update with the password
 * turned into a hash first. Each read joins Users to TC_Rolls, so a user whose Id_TC_Rolls has no
 * role row is not returned.
 */
#include "C_Users.h"

#include "C_Connections.h"
#include "Database.h"
#include "Dates.h"
#include "PasswordHash.h"

std::optional<RecordArray> C_Users::User_Compary(const QString& Nick) const {
    // Ordering by Users.Id puts the oldest of several users sharing the nick first, the row that
    // counts.
    return Db::rowFetch(
        C_Connections().StringConnect_Access(),
        {QStringLiteral("SELECT Users.Nick, Users.Password, TC_Rolls.Alias, Users.Id FROM TC_Rolls "
                        "INNER JOIN Users ON TC_Rolls.Id = Users.Id_TC_Rolls "
                        "WHERE Users.Nick = ? ORDER BY Users.Id"),
         {Nick}},
        {QStringLiteral("El Usuario NO existe!!!")});
}

std::optional<RecordArray> C_Users::Charge_List_User(const QString& op_Search,
                                                     const QString& DateSearch) const {
    // op_Search only picks one of two fixed column names that arg puts in the SQL; the searched
    // value itself is bound as a parameter.
    const QString column = op_Search == QLatin1String("Name") ? QStringLiteral("Users.Name")
                                                              : QStringLiteral("Users.Nick");
    return Db::rowFetch(
        C_Connections().StringConnect_Access_consult(),
        {QStringLiteral("SELECT Users.Name, Users.Documents, Users.Nick, Users.Phone, '', "
                        "TC_Rolls.Description, Users.Id_TC_Rolls, Users.Id FROM TC_Rolls "
                        "INNER JOIN Users ON TC_Rolls.Id = Users.Id_TC_Rolls WHERE %1 = ? "
                        "ORDER BY Users.Id")
             .arg(column),
         {DateSearch}},
        {QStringLiteral("La consulta realizada NO existe!!!")});
}

bool C_Users::Document_Taken(const QString& Documents) const {
    // The index answers the first comparison; the second keeps the check exact.
    const QString consult = C_Connections().StringConnect_Access_consult();
    // The document is bound twice, once for each placeholder; only an answer of exactly 1 counts
    // as taken.
    return Db::valueFetch(consult,
                          {QStringLiteral("SELECT EXISTS (SELECT 1 FROM Users WHERE "
                                          "Users.Documents = ? AND Users.Documents = ") +
                               Db::dialect(consult).exact(QStringLiteral("?")) +
                               QStringLiteral(")"),
                           {Documents, Documents}},
                          {QStringLiteral("El cliente ingresado NO existe!!!"), true}) == 1;
}

QString C_Users::Add_User(qint64 Id_Rolls, const QString& Name, const QString& Documents,
                          const QString& Nick, const QString& Phone,
                          const QString& Password) const {
    // Hashing comes before any write: an empty hash ends the call with an empty result and nothing
    // written.
    const QString hash = PasswordHash::hash(Password);
    if (hash.isEmpty())
        return {};
    return Db::writeStatement(
        C_Connections().StringConnect_Access(),
        {QStringLiteral("INSERT INTO Users (Id_TC_Rolls, Name, Documents, Nick, Phone, Password, "
                        "CreateDate) VALUES (?, ?, ?, ?, ?, ?, ?)"),
         {Id_Rolls, Name, Documents, Nick, Phone, hash, Dates::todayStored()}});
}

QString C_Users::Update_User(qint64 id, qint64 Id_Rolls, const QString& Name,
                             const QString& Documents, const QString& Nick, const QString& Phone,
                             const QString& Password) const {
    QString sql = QStringLiteral("UPDATE Users SET Id_TC_Rolls = ?, Name = ?, Documents = ?, "
                                 "Nick = ?, Phone = ?, CreateDate = ?");
    // Each update also sets CreateDate to today, so the column holds the date of the last write.
    QVariantList values{Id_Rolls, Name, Documents, Nick, Phone, Dates::todayStored()};
    // The password clause and its value are added together and before the WHERE, keeping
    // placeholders and values in step: with a password the id is the eighth value, without it the
    // seventh.
    if (!Password.isEmpty()) {
        const QString hash = PasswordHash::hash(Password);
        if (hash.isEmpty())
            return {};
        sql += QStringLiteral(", Password = ?");
        values << hash;
    }
    sql += QStringLiteral(" WHERE Users.Id = ?");
    values << id;
    return Db::writeStatement(C_Connections().StringConnect_Access(), {sql, values});
}
