/*
 * A screen's host is its top-level window when that window is a ScreenHost; otherwise, and for a
 * null screen, nullptr.
 */
#include "ScreenHost.h"

#include <QWidget>

ScreenHost* ScreenHost::of(QWidget* screen) {
    return screen ? dynamic_cast<ScreenHost*>(screen->window()) : nullptr;
}
