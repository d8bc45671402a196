#include "QtMessagePresenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <cstdlib>

namespace {

QMessageBox::Icon toQt(Messages::Icon icon) {
    switch (icon) {
    case Messages::Icon::Warning:
        return QMessageBox::Warning;
    case Messages::Icon::Information:
        return QMessageBox::Information;
    case Messages::Icon::Question:
        return QMessageBox::Question;
    case Messages::Icon::Critical:
        return QMessageBox::Critical;
    case Messages::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(Messages::Buttons buttons) {
    switch (buttons) {
    case Messages::Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Messages::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Messages::Buttons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton toQt(Messages::Answer answer) {
    switch (answer) {
    case Messages::Answer::Cancel:
        return QMessageBox::Cancel;
    case Messages::Answer::Yes:
        return QMessageBox::Yes;
    case Messages::Answer::No:
        return QMessageBox::No;
    case Messages::Answer::Ok:
        break;
    }
    return QMessageBox::Ok;
}

} // namespace

Messages::Answer QtMessagePresenter::show(const Messages::Box& box) {
    // The platform's title is the program's name, as the main window carries it. A title left
    // empty would get the program's name from Qt too: a blank shows none.
    const QString title = box.platformTitle     ? QStringLiteral("POS Tarvelo 2015")
                          : box.title.isEmpty() ? QStringLiteral(" ")
                                                : box.title;
    const QPointer<QWidget> window = QApplication::activeWindow();
    QMessageBox dialog(toQt(box.icon), title, box.text, toQt(box.buttons), window);
    if (box.defaultAnswer)
        dialog.setDefaultButton(toQt(*box.defaultAnswer));
    const int pressed = dialog.exec();
    // The keyboard goes back where it was; without a window manager nobody else hands it back.
    if (window)
        window->activateWindow();
    switch (pressed) {
    case QMessageBox::Cancel:
        return Messages::Answer::Cancel;
    case QMessageBox::Yes:
        return Messages::Answer::Yes;
    case QMessageBox::No:
        return Messages::Answer::No;
    default:
        return Messages::Answer::Ok;
    }
}

void QtMessagePresenter::endProgram() {
    QApplication::closeAllWindows();
    std::_Exit(EXIT_FAILURE);
}
