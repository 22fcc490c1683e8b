// The primary screen as the engine sees it.
#pragma once

#include <QImage>
#include <QRect>
#include <vector>

#include "tavix/platform/screen.h"
#include "tavix/screens.h"

namespace tavix::core {

// The primary screen's geometry; an empty rectangle without one.
QRect primaryScreenGeometry();

// Width and height of the primary screen in pixels; 0, 0 without one.
QSize primaryScreenSize();

// Grabs `area` of the primary screen (null: all of it) through the platform
// layer; a null image when nothing can be grabbed or the area is off the screen.
QImage grabScreen(const QRect& area = QRect());

// A grab of the desktop: the picture, and the desktop coordinates of its
// top-left pixel. Desktop coordinates have their origin at the primary
// screen's top left; monitors left of or above it lie at negative ones.
struct DesktopShot {
    QImage image;
    QPoint origin;
};

// Every monitor in desktop coordinates; empty without a display.
std::vector<platform::Monitor> monitors();

// TX_screens_list: writes up to `capacity` monitors into `out`, answers how many there are.
int listScreens(TX_screen* out, int capacity);

// The smallest rectangle holding every monitor; empty without a display.
QRect desktopBounds();

// Grabs `area` (desktop coordinates; a null rectangle: the desktop's bounds)
// across monitors. A null image, with a log line, when nothing can be grabbed.
DesktopShot grabDesktop(const QRect& area = QRect());

}  // namespace tavix::core
