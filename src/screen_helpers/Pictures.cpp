/*
 * Paints wood images from a seed. paintWood lays a diagonal gradient and random grain strokes, and
 * wallpaper adds plank joints and a dark vignette. commonBackground keeps one painted pixmap,
 * which applyBackground stretches onto a form's Window brush.
 */
#include "Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QWidget>
#include <cmath>
#include <random>

namespace Pictures {

QImage paintWood(const QSize& size, unsigned seed, const QColor& base) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient shade(0, 0, size.width(), size.height());
    shade.setColorAt(0.0, base.lighter(115));
    shade.setColorAt(1.0, base.darker(125));
    painter.fillRect(image.rect(), shade);

    // Grain: long, gently waving strokes of slightly darker or lighter wood.
    std::mt19937 random(seed);
    // The seed drives the generator, so the same seed and size always give the same grain.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // For example, an image 400 pixels high gets 100 strokes; anything under 48 pixels still gets
    // 12.
    const int strokes = std::max(12, size.height() / 4);
    for (int i = 0; i < strokes; ++i) {
        const double y = unit(random) * size.height();
        const double amplitude = 2.0 + unit(random) * 6.0;
        const double period = 120.0 + unit(random) * 380.0;
        QPainterPath grain;
        grain.moveTo(0, y);
        // Each stroke is a sine sampled every 8 pixels, one full wave per period pixels, shifted
        // by its index.
        for (int x = 0; x <= size.width(); x += 8)
            grain.lineTo(x, y + amplitude * std::sin(x / period * 6.2831853 + i));
        // About seven strokes in ten are darker than the base and the rest lighter.
        QColor tone = unit(random) < 0.7 ? base.darker(110 + int(unit(random) * 30))
                                         : base.lighter(105 + int(unit(random) * 15));
        tone.setAlpha(60 + int(unit(random) * 80));
        painter.setPen(QPen(tone, 0.6 + unit(random) * 1.6));
        painter.drawPath(grain);
    }
    return image;
}

QImage wallpaper(const QSize& size) {
    QImage image = paintWood(size, 2015u, QColor(150, 98, 52));
    QPainter painter(&image);
    // Planks: joints across the panel and a soft darkening towards the edges.
    const int plank = std::max(40, size.height() / 9);
    painter.setPen(QPen(QColor(70, 42, 20, 150), 2));
    for (int y = plank; y < size.height(); y += plank)
        painter.drawLine(0, y, size.width(), y);
    QRadialGradient vignette(QPointF(size.width() / 2.0, size.height() / 2.0),
                             std::max(size.width(), size.height()) * 0.7);
    // The vignette stays clear out to 60% of its radius, then darkens to alpha 110 at 70% of the
    // longer side from the centre.
    vignette.setColorAt(0.6, QColor(0, 0, 0, 0));
    vignette.setColorAt(1.0, QColor(0, 0, 0, 110));
    painter.fillRect(image.rect(), vignette);
    return image;
}

const QPixmap& commonBackground() {
    static const QPixmap picture =
        QPixmap::fromImage(paintWood(QSize(640, 400), 1987u, QColor(92, 58, 33)));
    return picture;
}

void applyBackground(QWidget* form) {
    QPalette palette = form->palette();
    palette.setBrush(QPalette::Window, QBrush(commonBackground().scaled(
                                           form->size().expandedTo(QSize(1, 1)),
                                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    form->setPalette(palette);
    form->setAutoFillBackground(true);
}

} // namespace Pictures
