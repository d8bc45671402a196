// What the document benchmarks share: their rounds argument and a temporary program folder
// holding the shipped templates.
#pragma once

#include "DocumentSample.h"
#include "ProgramFolder.h"

#include <QString>
#include <QTemporaryDir>
#include <cstdio>

namespace DocumentBench {

// The rounds given as first argument, `fallback` without one; 0 after printing `usage` when the
// argument is not a positive number.
inline int rounds(int argc, char* argv[], int fallback, const char* usage) {
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : fallback;
    if (rounds <= 0)
        std::fprintf(stderr, "usage: %s\n", usage);
    return rounds > 0 ? rounds : 0;
}

// Makes `folder` the program folder and copies the templates into it; false (said on stderr)
// when a template is missing.
inline bool prepareFolder(const QTemporaryDir& folder) {
    ProgramFolder::setPath(folder.path());
    const QString missing = DocumentSample::copyTemplates(folder.path());
    if (!missing.isEmpty())
        std::fprintf(stderr, "template %s not found\n", qPrintable(missing));
    return missing.isEmpty();
}

} // namespace DocumentBench
