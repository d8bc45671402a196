/*
 * Checks, copies and loads the workshop logo. refusal() tells the user why a chosen file cannot be
 * the logo. keep() copies an accepted file into the program folder and returns the short name to
 * store. path() and picture() turn that stored name back into a file and a printable image. The
 * format is judged from the file's content in each of these. picture() keeps one scaled image per
 * file in a shared cache guarded by a mutex, reused until the file's modification time or size
 * changes.
 */
#include "WorkshopLogo.h"

#include "ProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>

namespace WorkshopLogo {
namespace {

// What a printed logo needs: 38 x 24 mm at 400 dots an inch.
const QSize kPrintedPixels(600, 380);

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The picture's format by its content: "png", "jpeg", or whatever else Qt calls it.
QByteArray formatOf(const QString& path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.format();
}

// size starts at -1, so an entry the cache lookup has just created never matches a real file and
// is filled on first use.
struct Cached {
    QDateTime modified;
    qint64 size = -1;
    QImage picture;
};

} // namespace

QString refusal(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return QStringLiteral("No se encontró el archivo %1.").arg(shown(path));
    const QByteArray format = formatOf(path);
    if (format != "png" && format != "jpeg")
        return QStringLiteral("El logo debe ser una imagen PNG o JPEG; el archivo %1 no lo es.")
            .arg(info.fileName());
    if (info.size() > kMaxBytes)
        return QStringLiteral("El logo puede ocupar hasta %1 MB; la imagen %2 ocupa más.")
            .arg(kMaxBytes / (1024 * 1024))
            .arg(info.fileName());
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // The dimensions come from the reader before read() decodes the image, so an oversized picture
    // is refused without being decoded.
    const QSize size = reader.size();
    if (size.width() > kMaxSide || size.height() > kMaxSide)
        return QStringLiteral("El logo puede tener hasta %1 x %1 píxeles; la imagen %2 tiene "
                              "%3 x %4.")
            .arg(kMaxSide)
            .arg(info.fileName())
            .arg(size.width())
            .arg(size.height());
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return QStringLiteral("La imagen %1 está dañada y no se puede leer.").arg(info.fileName());
    return {};
}

QString keep(const QString& source, QString* error) {
    const QString name =
        formatOf(source) == "png" ? QStringLiteral("logo.png") : QStringLiteral("logo.jpg");
    const QString target = ProgramFolder::file(name);
    // When the chosen file already is the kept logo, nothing is copied and its name is returned as
    // it is.
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return name;
    QFile in(source);
    QSaveFile out(target);
    QByteArray bytes;
    if (in.open(QIODevice::ReadOnly))
        bytes = in.read(kMaxBytes + 1);
    if (bytes.isEmpty() || bytes.size() > kMaxBytes || !out.open(QIODevice::WriteOnly) ||
        out.write(bytes) != bytes.size() || !out.commit()) {
        if (error)
            *error =
                QStringLiteral("No se pudo copiar el logo a %1: %2")
                    .arg(shown(target),
                         in.error() != QFileDevice::NoError ? in.errorString() : out.errorString());
        return {};
    }
    return name;
}

QString path(const QString& stored) {
    if (stored.isEmpty())
        return {};
    return QDir::isAbsolutePath(stored) ? stored : ProgramFolder::file(stored);
}

QImage picture(const QString& stored) {
    const QString file = path(stored);
    if (file.isEmpty())
        return {};
    const QFileInfo info(file);
    if (!info.isFile() || info.size() > kMaxBytes)
        return {};
    // Documents are written one after the other with the same logo: it is read and scaled once
    // for as long as its file stays the same.
    static QMutex mutex;
    // Keyed by full path. A picture that fails the checks is cached as a null image too, so it is
    // not read again until its time or size changes.
    static QHash<QString, Cached> cache;
    QMutexLocker lock(&mutex);
    Cached& entry = cache[file];
    if (entry.modified == info.lastModified() && entry.size == info.size())
        return entry.picture;
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    QImage image;
    const QByteArray format = reader.format();
    const QSize size = reader.size();
    if ((format == "png" || format == "jpeg") && size.width() <= kMaxSide &&
        size.height() <= kMaxSide && reader.read(&image)) {
        // Pictures are only shrunk, never enlarged: 1200 x 600 takes the smaller factor of
        // 600/1200 and 380/600, which is 0.5, giving 600 x 300.
        if (image.width() > kPrintedPixels.width() || image.height() > kPrintedPixels.height())
            image = image.scaled(kPrintedPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    } else {
        image = QImage();
    }
    entry = {info.lastModified(), info.size(), image};
    return image;
}

} // namespace WorkshopLogo
