#include "DesktopOpening.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace DesktopOpening {
namespace {

Opener* g_opener = nullptr;

// Whether the desktop names a default program for the type. A Linux desktop hands the file to
// xdg-open, which fails later and unseen when no program takes the type: xdg-mime says so
// beforehand. Where it cannot tell, the desktop's answer to the opening counts.
bool hasDefaultProgram(const QString& mimeType) {
#if defined(Q_OS_LINUX)
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return true;
    QProcess process;
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!process.waitForFinished(3000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return true;
    return !process.readAllStandardOutput().trimmed().isEmpty();
#else
    Q_UNUSED(mimeType)
    return true;
#endif
}

Outcome openOnDesktop(const QString& path) {
    if (!hasDefaultProgram(QMimeDatabase().mimeTypeForFile(path).name()))
        return Outcome::NoProgram;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? Outcome::Opened
                                                                : Outcome::NoProgram;
}

} // namespace

void setOpener(Opener* opener) {
    g_opener = opener;
}

Outcome open(const QString& path) {
    return g_opener ? g_opener->open(path) : openOnDesktop(path);
}

QString noProgramText(const QString& path) {
    const QFileInfo file(path);
    return QStringLiteral("No hay ningún programa instalado que abra los documentos %1 como "
                          "%2.\nEl documento está guardado en %3.")
        .arg(file.suffix().toUpper(), file.fileName(),
             QDir::toNativeSeparators(file.absolutePath()));
}

} // namespace DesktopOpening
