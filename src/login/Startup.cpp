/*
 * Readies the database before the main window and makes sure at least one user exists.
 * prepareDatabase branches on the state Schema::checkDatabase reports: a new file is created and
 * upgraded, a file of this program is upgraded with a progress dialog, and any other state shows
 * an error and gives false. ensureFirstUser counts rows in Users, so it needs a prepared database
 * first.
 */
#include "Startup.h"

#include "C_General_Procedures.h"
#include "Database.h"
#include "FirstUserDialog.h"
#include "Messages.h"
#include "Schema.h"
#include "UpgradeProgress.h"

namespace Startup {

namespace {

int& upgradeDialogDelay() {
    // A function-local static, so a value given to setUpgradeDialogDelay holds for every later
    // upgrade.
    static int milliseconds = UpgradeProgress::kDelayMilliseconds;
    return milliseconds;
}

bool upgradeShowingProgress() {
    UpgradeProgress progress(upgradeDialogDelay());
    // The progress object lives for the whole upgrade and gets each step done out of the total.
    return Schema::upgrade([&](int done, int steps) { progress.update(done, steps); });
}

} // namespace

void setUpgradeDialogDelay(int milliseconds) {
    upgradeDialogDelay() = milliseconds;
}

bool prepareDatabase() {
    const Schema::FileCheck check = Schema::checkDatabase();
    const QString title = QStringLiteral("Error");
    switch (check.state) {
    case Schema::FileState::New:
        // A new file is upgraded without the progress dialog; && skips the upgrade when creating
        // the file fails.
        return Schema::createDatabase() && Schema::upgrade();
    case Schema::FileState::Ours:
        return upgradeShowingProgress();
    case Schema::FileState::Newer:
        Messages::show(QStringLiteral("La base de datos es de una versión más nueva del programa "
                                      "(versión %1; este programa llega a la %2). Instale la "
                                      "versión nueva del programa; la base de datos no se "
                                      "modificó.")
                           .arg(check.version)
                           .arg(Schema::currentVersion()),
                       Messages::Icon::Critical, Messages::Buttons::Ok, title);
        return false;
    case Schema::FileState::Foreign:
        Messages::show(QStringLiteral("%1 no es una base de datos de este programa; "
                                      "no se modificó. Revise su ubicación y vuelva a "
                                      "intentarlo.")
                           .arg(Schema::databaseDescription()),
                       Messages::Icon::Critical, Messages::Buttons::Ok, title);
        return false;
    case Schema::FileState::CannotOpen:
    case Schema::FileState::CannotCreate:
        Db::reportCannotOpen(check.description);
        return false;
    }
    // Reached only by a state outside the cases above, which is treated as failure.
    return false;
}

bool ensureFirstUser() {
    // At least one user row means the dialog is not needed.
    if (C_General_Procedures().Q_Combo(QStringLiteral("Users")) > 0)
        return true;
    FirstUserDialog dialog;
    // Closing or cancelling the dialog gives false, so startup stops without a user.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace Startup
