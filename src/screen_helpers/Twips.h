#pragma once

#include <QColor>
#include <QWidget>

// Sizes in the forms are measured in twips, 15 to a pixel.
constexpr int twips(int value) {
    return value / 15;
}

// Colours written as &H00BBGGRR numbers: &H80 is dark red, &H8000 green, &H800000 navy.
inline QColor bgr(unsigned value) {
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

// Places a control on its form; every measure in twips.
inline void place(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(twips(left), twips(top), twips(width), twips(height));
}
