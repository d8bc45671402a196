#pragma once

#include "C_Connections.h"
#include "Database.h"
#include "FlexGrid.h"
#include "HelpLabels.h"
#include "MenuCarpenter.h"
#include "Session.h"
#include "TestProgram.h"
#include "frmLogin.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

// What the screen tests share: a screen hosted in a window whose status label names the
// logged-in user, choosing in lists the way users do, clicks on grid cells as the mouse makes
// them, and the optional screenshots.
namespace ScreenTest {

// The stored user of that nick, when there is one, becomes the session's user, as a login
// would make it.
inline void logInAs(const QString& nick) {
    const Db::Probe user =
        Db::probe(C_Connections().StringConnect_Access_consult(),
                  {QStringLiteral("SELECT Users.Id, Users.Nick, TC_Rolls.Alias FROM Users "
                                  "INNER JOIN TC_Rolls ON TC_Rolls.Id = Users.Id_TC_Rolls "
                                  "WHERE Users.Nick = ? ORDER BY Users.Id"),
                   {nick}});
    if (user.outcome == Db::Probe::Read && !user.rows.isEmpty())
        Session::instance().logIn(
            {user.rows.number(0, 0), user.rows.text(1, 0), user.rows.text(2, 0)});
}

// A screen inside a plain window, with that nick's user logged in.
template <typename Form> struct Hosted {
    explicit Hosted(const QString& nick) {
        logInAs(nick);
        form = new Form(&window);
        window.resize(form->size());
    }
    // Shows the window and waits until it has the focus, so focus changes reach the lists.
    bool activate() {
        window.show();
        return QTest::qWaitForWindowActive(&window);
    }
    QWidget window;
    Form* form = nullptr;
};

template <typename T> T* child(QWidget* form, const char* name) {
    T* found = form->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qWarning("no control %s", name);
    return found;
}
inline QComboBox* list(QWidget* form, const char* name) {
    return child<QComboBox>(form, name);
}
inline QLineEdit* box(QWidget* form, const char* name) {
    return child<QLineEdit>(form, name);
}
inline QLabel* label(QWidget* form, const char* name) {
    return child<QLabel>(form, name);
}
inline QPushButton* button(QWidget* form, const char* name) {
    return child<QPushButton>(form, name);
}
inline void click(QWidget* form, const char* name) {
    QTest::mouseClick(button(form, name), Qt::LeftButton);
}
inline FlexGrid* grid(QWidget* form, const char* name) {
    return child<FlexGrid>(form, name);
}

// A mouse click on a data cell of a grid (row 1 is the first data row).
inline void clickCell(FlexGrid* table, int row, int col) {
    const QModelIndex index = table->model()->index(row - 1, col);
    table->scrollTo(index);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
}

// The texts of one grid row, columns first to last.
inline QStringList rowTexts(const FlexGrid* table, int row) {
    QStringList out;
    for (int col = 0; col < table->Cols(); ++col)
        out << table->TextMatrix(row, col);
    return out;
}

inline QStringList items(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// What a screen asks before "SALIR" throws unsaved work away.
inline const QString kLeaveUnsaved = QStringLiteral("¿Desea salir sin guardar?");

// "SALIR" on a screen that holds unsaved work, its question answered as given; the text asked.
inline QString exitAnswering(RecordingPresenter& messages, QWidget* screen,
                             Messages::Answer answer) {
    messages.answer(answer);
    click(screen, "BtnExit");
    return messages.take().text;
}

// As with the mouse: into the list, the entry chosen (or a text typed), and out again to
// `next`. Nothing happens until the list is left.
inline void pick(QComboBox* combo, const QString& text, QWidget* next) {
    combo->setFocus();
    const int index = combo->findText(text);
    if (index >= 0)
        combo->setCurrentIndex(index);
    else
        combo->setEditText(text);
    next->setFocus();
}

// As with the keyboard: into the list and down the arrow key `steps` times; the focus stays.
inline void pickByKeys(QComboBox* combo, int steps) {
    combo->setFocus();
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
}

// Saves a picture of the widget when TARVELO_SCREENSHOTS names a folder.
inline void screenshot(QWidget* widget, const QString& name) {
    const QString folder = qEnvironmentVariable("TARVELO_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QVERIFY(widget->grab().save(QDir(folder).filePath(name)));
}

inline const QColor kRefusal{128, 0, 0};
inline const QColor kSuccess{0, 128, 0};

} // namespace ScreenTest
