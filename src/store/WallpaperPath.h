#pragma once

#include <QString>

// Config.WallPaper names the picture behind the main window. The wallpaper the program ships
// is stored by its bare name and found in the program folder, so the folder can be moved or
// reinstalled elsewhere; a path the workshop chose elsewhere is stored whole.
namespace WallpaperPath {

// The name stored for the shipped wallpaper.
QString shipped();

// The file a stored path names: a relative path lies in the program folder, an absolute one
// is taken as it is, an empty one stays empty (no wallpaper).
QString resolved(const QString& stored);

// What a stored path becomes in the current program folder: an absolute path into the
// program folder, or one that no longer exists while the program folder holds a file of that
// name (the folder was moved), becomes that bare name; anything else stays as it is.
QString relocated(const QString& stored);

} // namespace WallpaperPath
