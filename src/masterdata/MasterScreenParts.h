#pragma once

#include <QString>

class QComboBox;
class QWidget;

// Pieces the price-list and user screens share beyond the common form parts.
namespace MasterScreenParts {

inline const QString kChoose = QStringLiteral("Seleccione...");

// A borderless panel over the form's background, slightly darker so its fields stand out.
QWidget* panel(const QString& objectName, QWidget* parent);

// An editable list showing "Seleccione..." whose typed text never becomes a new item.
QComboBox* list(const QString& objectName, QWidget* parent);

// Back to "Seleccione..." with no entry chosen; the items stay.
void choose(QComboBox* list);

// The 0-based position of the entry the list's text names, -1 when it names none.
int position(const QComboBox* list);

} // namespace MasterScreenParts
