#pragma once

// What the programs that drive the screens share: a control found by name (or the run ends),
// the manager's login,
// a mouse click on a grid cell, every screen of the menus, a moment for the event loop, the
// first row of a query on a program folder's database, the wait for a screen's rows read apart, and
// the numbers of the command line.
#include "BenchSupport.h"
#include "FlexGrid.h"
#include "MenuCarpenter.h"
#include "frmLogin.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QVariantList>
#include <cstdio>
#include <cstdlib>

namespace Drive {

template <typename T> T* child(QWidget* parent, const char* name) {
    T* found = parent ? parent->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!found) {
        std::fprintf(stderr, "no control %s\n", name);
        std::exit(1);
    }
    return found;
}

// The manager logs in on a shown login window; the main window, or the run ends when the
// user cannot log in.
inline MenuCarpenter* logIn(frmLogin& login, const QString& password = Bench::kPassword) {
    child<QComboBox>(&login, "txtUserName")->setEditText(QStringLiteral("GERENTE"));
    child<QLineEdit>(&login, "txtPassword")->setText(password);
    child<QPushButton>(&login, "cmdOK")->click();
    MenuCarpenter* main = login.mainWindow();
    if (!login.LoginSucceeded || !main) {
        std::fprintf(stderr, "the benchmark's user cannot log in\n");
        std::exit(1);
    }
    return main;
}

// A left click on a data cell (row 1 is the first), pressed and released as the mouse does.
inline void clickCell(FlexGrid* grid, int row, int col) {
    const QModelIndex index = grid->model()->index(row - 1, col);
    grid->scrollTo(index);
    const QPointF at = grid->visualRect(index).center();
    const QPointF global = grid->viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, {}, {});
    QApplication::sendEvent(grid->viewport(), &press);
    QApplication::sendEvent(grid->viewport(), &release);
}

// Lets windows paint, deleted ones go, and the event loop rest for about `ms`.
inline void settle(int ms) {
    for (int i = 0; i < ms / 10; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

// A screen that reads its rows on a worker thread (its "reading" property true meanwhile) is
// ready once it has shown them; any other screen is ready when it has painted.
inline void untilRead(QWidget* screen) {
    while (screen && screen->property("reading").toBool())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Every screen of the menus: a command that opens it, and its form.
inline const char* const kScreens[][2] = {{"ClientChange", "Client_Crud"},
                                          {"UpdateProvider", "Provider_Crud"},
                                          {"InputsCreate", "List_Price"},
                                          {"InputsUpdate", "List_PriceEdit"},
                                          {"invoice", "InvoiceAndQuotation"},
                                          {"SaleEasy", "Sale_Easy"},
                                          {"EndProyect", "PaymentsCredits"},
                                          {"UpdateUsers", "Admin_Users"},
                                          {"ViewClients", "ViewClient"},
                                          {"Profitability", "ViewProfitability"},
                                          {"TurnoverSecuritiesAdministrators", "Admin_ValuesFact"}};
constexpr int kScreenCount = int(std::size(kScreens));

// The first row of a query on the database of a program folder; empty when it has none.
inline QVariantList firstRow(const QString& folder, const QString& sql) {
    QVariantList row;
    const QString name = QStringLiteral("bench-first-row");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(Bench::databaseIn(folder));
        db.open();
        QSqlQuery query(db);
        if (query.exec(sql) && query.next()) {
            for (int field = 0; field < query.record().count(); ++field)
                row << query.value(field);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return row;
}

inline int readOption(const QStringList& args, const QString& name, int fallback) {
    const int at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

} // namespace Drive
