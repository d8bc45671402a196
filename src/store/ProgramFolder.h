#pragma once

#include <QString>

// The folder the program lives in: the database, the wallpaper, the templates and the
// produced documents are all found relative to it.
namespace ProgramFolder {

// The executable's folder, unless a test pointed it elsewhere.
QString path();
void setPath(const QString& folder);

// Full path of a file directly inside the program folder.
QString file(const QString& name);

// Full path of the database file.
QString databasePath();

} // namespace ProgramFolder
