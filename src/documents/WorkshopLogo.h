#pragma once

#include <QString>

class QImage;

// The workshop's logo: a PNG or JPEG picture that heads its documents, kept in the program
// folder under a name of its own ("logo.png" or "logo.jpg") so that it goes with the folder in a
// backup or a move.
namespace WorkshopLogo {

// The largest picture file taken, and the most pixels on a side.
constexpr qint64 kMaxBytes = 2 * 1024 * 1024;
constexpr int kMaxSide = 4000;

// Why the file cannot be the logo, in words for the user; empty when it can: a PNG or JPEG
// picture (by its content, whatever its name says) that can be read whole, of at most kMaxBytes
// and kMaxSide pixels on each side.
QString refusal(const QString& path);

// Copies the picture at `path` (which refusal() accepted) into the program folder under the
// logo's name for its format, replacing an earlier logo only once the copy is complete; the
// kept file's name, or empty with `error` set.
QString keep(const QString& path, QString* error);

// The full path of a stored logo name: a name in the program folder, or a full path as stored.
QString path(const QString& stored);

// The stored logo as documents print it: scaled down to what a 40 mm wide logo needs on paper.
// A null picture when there is none or the file cannot be read: the documents go without it.
QImage picture(const QString& stored);

} // namespace WorkshopLogo
