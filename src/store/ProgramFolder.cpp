/*
 * Resolves the program folder, preferring a non-empty folder set by setPath over the executable's
 * folder, and builds paths of files inside it.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString& overridden() {
    static QString folder;
    return folder;
}
} // namespace

namespace ProgramFolder {

QString path() {
    if (!overridden().isEmpty())
        return overridden();
    return QCoreApplication::applicationDirPath();
}

void setPath(const QString& folder) {
    overridden() = folder;
}

QString file(const QString& name) {
    return QDir(path()).filePath(name);
}

QString databasePath() {
    return file(QStringLiteral("TARVELO_2003.mdb"));
}

} // namespace ProgramFolder
