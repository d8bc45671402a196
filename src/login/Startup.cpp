#include "Startup.h"

#include "C_General_Procedures.h"
#include "FirstUserDialog.h"
#include "ProgramFolder.h"
#include "Schema.h"

#include <QFileInfo>

namespace Startup {

bool prepareDatabase() {
    if (!QFileInfo::exists(ProgramFolder::databasePath()) && !Schema::createDatabase())
        return false;
    return Schema::upgrade();
}

bool ensureFirstUser() {
    if (C_General_Procedures().Q_Combo(QStringLiteral("Users")) > 0)
        return true;
    FirstUserDialog dialog;
    return dialog.exec() == QDialog::Accepted;
}

} // namespace Startup
