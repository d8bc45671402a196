#pragma once

#include <QString>

// Every file the program hands to the desktop goes through here: the window program opens it
// with the desktop's default program for its type (QDesktopServices); tests install an opener
// that records the path, so that no program is ever started in a test.
namespace DesktopOpening {

enum class Outcome {
    Opened,
    NoProgram, // the desktop has no program for the file's type (or cannot start one)
};

class Opener {
public:
    virtual ~Opener() = default;
    virtual Outcome open(const QString& path) = 0;
};

// The opener in use; without one, the desktop's.
void setOpener(Opener* opener);

// Opens an existing file.
Outcome open(const QString& path);

// What a clerk is told when the desktop has no program for the file: which file, and where
// it lies.
QString noProgramText(const QString& path);

} // namespace DesktopOpening
