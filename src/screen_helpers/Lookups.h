#pragma once

#include <QString>

class QComboBox;

// Adds to a drop-down list the listed column of a table, the way every list of the program is
// filled: field 1 of rows 0 to Q_Combo(table) - 1 of Datos_Charge(table, mode), in the order
// the table delivers them. An empty table leaves the list as it was, after the lookup's
// warning.
void fillFromTable(QComboBox* list, const QString& table, const QString& mode);
