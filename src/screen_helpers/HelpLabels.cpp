/*
 * Builds the field marks and the message strip, and sets their text colour through the palette's
 * WindowText role. textColor reads that role back, so a screen can tell a strip's message kind
 * from its colour.
 */
#include "HelpLabels.h"

#include "FormParts.h"

#include <QLabel>
#include <QPalette>

namespace HelpLabels {
namespace {

// Copies the palette and changes only WindowText, so the label's other colour roles stay as they
// were.
void setTextColor(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void showIn(QLabel* strip, const QString& text, const QColor& colour) {
    setTextColor(strip, colour);
    strip->setText(text);
}

} // namespace

QLabel* makeMark(const QString& objectName, QWidget* parent, const QString& text) {
    auto* mark = new QLabel(text, parent);
    mark->setObjectName(objectName);
    mark->setFont(FormParts::verdana(8.25, FormParts::Bold));
    mark->setAutoFillBackground(false);
    setTextColor(mark, kMarkText);
    // Only the exact kChooseOption text is centred; other texts keep QLabel's default alignment.
    if (text == kChooseOption)
        mark->setAlignment(Qt::AlignCenter);
    mark->hide();
    return mark;
}

QLabel* makeMessageStrip(QWidget* parent) {
    auto* strip = new QLabel(parent);
    strip->setObjectName(QStringLiteral("LblhelpGeneral"));
    strip->setFont(FormParts::verdana(12, FormParts::Bold));
    strip->setAlignment(Qt::AlignCenter);
    strip->setWordWrap(true);
    strip->setFrameShape(QFrame::Box);
    strip->setLineWidth(1);
    // Needed for the Window colour kStripBack to be painted; the marks keep this off and show what
    // lies behind them.
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, kStripBack);
    palette.setColor(QPalette::WindowText, kStripText);
    strip->setPalette(palette);
    return strip;
}

void showRefusal(QLabel* strip, const QString& text) {
    showIn(strip, text, kRefusal);
}

void showSuccess(QLabel* strip, const QString& text) {
    showIn(strip, text, kSuccess);
}

void showHelp(QLabel* strip, const QString& text) {
    showIn(strip, text, kHelp);
}

QColor textColor(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

} // namespace HelpLabels
