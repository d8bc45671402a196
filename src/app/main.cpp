#include "Database.h"
#include "Messages.h"
#include "ProgramLocale.h"
#include "ProgramSetup.h"
#include "QtMessagePresenter.h"
#include "Startup.h"
#include "frmLogin.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ProgramSetup::identify();
    ProgramLocale::apply();
    ProgramSetup::loadQtTranslation();

    QtMessagePresenter presenter;
    Messages::setPresenter(&presenter);

    // First run or upgrade, then a first user if there is none; the login's own load then
    // lists the nicks, and once its window is painted the quotation expiry runs, before
    // anyone can log in.
    if (!Startup::prepareDatabase())
        return 1;
    if (!Startup::ensureFirstUser())
        return 0;

    int result = 0;
    {
        frmLogin login;
        login.show();
        // The first-user dialog, when there was one, took the keyboard with it as it closed.
        login.activateWindow();
        result = app.exec();
    }
    // The kept connections close while the application still exists; the last one writes the
    // log back into the database file.
    Db::closeConnections();
    return result;
}
