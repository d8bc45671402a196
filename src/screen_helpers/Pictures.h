#pragma once

#include <QImage>
#include <QPixmap>

class QWidget;

// The program's pictures are painted in code: a warm wood panel behind the login and every
// screen, and the default wallpaper that the build writes beside the executable.
namespace Pictures {

QImage paintWood(const QSize& size, unsigned seed, const QColor& base);
QImage wallpaper(const QSize& size);

// The common background picture, painted once.
const QPixmap& commonBackground();
// Paints the common background behind a form, stretched to whatever size it has.
void applyBackground(QWidget* form);

} // namespace Pictures
