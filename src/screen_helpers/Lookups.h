#pragma once

#include <QString>

class QComboBox;

#include <optional>

// Adds to a drop-down list the listed column of a table, the way every list of the program is
// filled: field 1 of rows 0 to Q_Combo(table) - 1 of Datos_Charge(table, mode), in the order
// the table delivers them. An empty table leaves the list as it was, after the lookup's
// warning. Each entry carries its row's Id.
void fillFromTable(QComboBox* list, const QString& table, const QString& mode);

// The same entries for a list that may be long (every client): only counted here, and read a
// page at a time when first asked for (PagedList). An empty table leaves the list as it was,
// after the lookup's warning.
void fillOnDemand(QComboBox* list, const QString& table, const QString& mode);

// The Id of the entry chosen in a list that fillFromTable filled; nullopt when the list's
// text is not that entry's (typed, or nothing chosen). Two rows may show the same text: the
// chosen one is told apart by its position.
std::optional<qint64> chosenId(const QComboBox* list);
