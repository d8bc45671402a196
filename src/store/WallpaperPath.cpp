/*
 * Translates between the stored Config.WallPaper text and a real file. resolved() turns a relative
 * name into a path in the program folder, and relocated() turns an absolute path back into a bare
 * name.
 */
#include "WallpaperPath.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace WallpaperPath {

QString shipped() {
    return QStringLiteral("wallpaper.png");
}

QString resolved(const QString& stored) {
    if (stored.isEmpty() || QDir::isAbsolutePath(stored))
        return stored;
    return QDir(ProgramFolder::path()).absoluteFilePath(stored);
}

QString relocated(const QString& stored) {
    if (stored.isEmpty() || !QDir::isAbsolutePath(stored))
        return stored;
    const QFileInfo file(stored);
    const QString name = file.fileName();
    if (name.isEmpty())
        return stored;
    const QFileInfo inProgramFolder(ProgramFolder::file(name));
    // Canonical paths are compared, so a path through a link or with ".." still counts as inside
    // the folder.
    const bool insideProgramFolder =
        file.exists() && inProgramFolder.exists() &&
        file.canonicalFilePath() == inProgramFolder.canonicalFilePath();
    // Example: "/old/x/wallpaper.png" no longer exists, but the program folder holds
    // wallpaper.png, so "wallpaper.png" is returned.
    const bool movedAway = !file.exists() && inProgramFolder.isFile();
    return insideProgramFolder || movedAway ? name : stored;
}

} // namespace WallpaperPath
