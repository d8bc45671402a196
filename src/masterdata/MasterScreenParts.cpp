/*
 * Builds the shared panel and list widgets and finds a list's entry by its text; Panel only adds
 * its own painting to QWidget.
 */
#include "MasterScreenParts.h"

#include "Pictures.h"
#include "Twips.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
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
        // The half-pixel inset puts the one-pixel outline on whole pixels inside the widget
        // instead of half clipped at its edge.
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
    QComboBox* combo = FormParts::list(objectName, parent);
    combo->setMaxVisibleItems(15);
    QPalette palette = combo->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    combo->setPalette(palette);
    return combo;
}

int position(const QComboBox* list) {
    const int current = list->currentIndex();
    // The current index is taken only while its text still matches what the list shows; otherwise,
    // as after typing, a search by text decides, giving -1 when nothing matches.
    if (current >= 0 && list->itemText(current) == list->currentText())
        return current;
    return list->findText(list->currentText());
}

} // namespace MasterScreenParts
