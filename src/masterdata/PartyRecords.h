#pragma once

#include "Database.h"
#include "RecordArray.h"

#include <QString>
#include <QVector>
#include <optional>

// Clients and providers are kept alike: a name, a document type and number, contact data, the
// user who wrote the row and the day of that write. This is the one implementation behind
// C_CRUD_client and C_CRUD_Provider; what differs between the two is data.
namespace PartyRecords {

struct Party {
    QString table;           // "Client" or "Provider"
    QString userColumn;      // the column that holds the writing user's Users.Id
    QString referringTable;  // rows that keep a party from being deleted ...
    QString referringColumn; // ... through this column
    QString refusalText;     // why such a party cannot be deleted
};

const Party& client();
const Party& provider();

struct Fields {
    QString Name;
    qint64 IdDocument = 0;
    QString Documents;
    QString StreetAddress;
    QString Phone;
    QString Email;
    QString Observations;
    qint64 Id_User = 0;
};

// Rows: Name, document type name, Documents, StreetAddress, Phone, Email, Observations,
// IdDocument. op_Search "Name" compares the name, anything else the document number.
std::optional<RecordArray> search(const Party& party, const QString& op_Search,
                                  const QString& value, const QString& connectionString);
// Rows: Name, document type name, Documents, StreetAddress, Phone, Email, Observations,
// CreateDate, Id; by name. The Id tells apart parties that share a name or a document.
std::optional<RecordArray> list(const Party& party, const QString& noRowText);
// The same list as its Ids, in the list's order, for reading its rows a page at a time.
std::optional<RecordArray> listIds(const Party& party, const QString& noRowText);
// The `most` rows whose text of a listed field (0 the name to 7 CreateDate, as list() gives
// them) is longest: Id and the text's length, the longest first; nullopt when there is none.
// Of the document type (field 1), whose text every party of a type shares, one party of each
// type in use.
std::optional<RecordArray> longestTexts(const Party& party, int field, int most);
// Its statement; an empty one for a field that is not listed.
Db::Statement longestTextsStatement(const Party& party, int field, int most);
// The rows of the list with these Ids (at most IdList::kMostPerStatement), fields as list()
// gives them, in no particular order; nullopt when none of them is there.
std::optional<RecordArray> listRows(const Party& party, const QVector<qint64>& ids);
qint64 count(const Party& party, const QString& noRowText);

// Whether a stored party of this kind has exactly this document number (any document type).
// Asks the index for the one row; false after a report when the lookup fails.
bool documentTaken(const Party& party, const QString& document);

QString add(const Party& party, const Fields& fields);
QString update(const Party& party, qint64 id, const Fields& fields);
// Refuses, with a message naming why, while other rows still refer to the party.
QString remove(const Party& party, qint64 id);

} // namespace PartyRecords
