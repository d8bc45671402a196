#include "MasterScreenParts.h"

#include "FormParts.h"
#include "Pictures.h"
#include "Twips.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

namespace MasterScreenParts {
namespace {

class Panel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 255, 255, 70), 1));
        painter.setBrush(QColor(0, 0, 0, 55));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

} // namespace

QWidget* panel(const QString& objectName, QWidget* parent) {
    auto* frame = new Panel(parent);
    frame->setObjectName(objectName);
    return frame;
}

QComboBox* list(const QString& objectName, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(15);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(10);
    combo->setFont(font);
    QPalette palette = combo->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    combo->setPalette(palette);
    choose(combo);
    return combo;
}

QPushButton* optionButton(const QString& objectName, const QString& text, QWidget* parent) {
    QPushButton* option = FormParts::button(objectName, text, parent);
    option->setCheckable(true);
    option->setAutoExclusive(true);
    option->setStyleSheet(QStringLiteral(
        "QPushButton { background: rgb(236, 233, 216); border: 1px solid rgb(120, 110, 90);"
        " border-radius: 3px; padding: 2px; }"
        "QPushButton:checked { background: rgb(255, 214, 120); border: 2px inset rgb(90, 60, "
        "20); }"));
    return option;
}

void choose(QComboBox* list) {
    list->setCurrentIndex(-1);
    list->setEditText(kChoose);
}

int position(const QComboBox* list) {
    const int current = list->currentIndex();
    if (current >= 0 && list->itemText(current) == list->currentText())
        return current;
    return list->findText(list->currentText());
}

} // namespace MasterScreenParts
