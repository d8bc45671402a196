#pragma once

#include "FormParts.h"

#include <QString>

class QComboBox;
class QWidget;

// Pieces the price-list and user screens share beyond the common form parts.
namespace MasterScreenParts {

using FormParts::choose;
using FormParts::kChoose;

// The grid both screens are laid out on, in twips: captions on the left, fields beside them,
// one row under the other.
constexpr int kMargin = 120;
constexpr int kGap = 90;
constexpr int kRowStep = 540;
constexpr int kRowHeight = 450;
constexpr int kCaptionLeft = 180;
constexpr int kCaptionWidth = 2100;
constexpr int kFieldLeft = 2340;
constexpr int kButtonWidth = 2685;
constexpr int kButtonHeight = 540;

// A borderless panel over the form's background, slightly darker so its fields stand out.
QWidget* panel(const QString& objectName, QWidget* parent);

// The form parts' list, on white, with room for fifteen entries.
QComboBox* list(const QString& objectName, QWidget* parent);

// The 0-based position of the entry the list's text names, -1 when it names none.
int position(const QComboBox* list);

} // namespace MasterScreenParts
