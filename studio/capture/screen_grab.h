// The grab of the monitor that the capture overlay freezes.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

namespace vantor {

// A monitor as it was when the capture began: its picture, where the engine's
// searches see it (desktop pixels, origin at the primary's top left, so a
// monitor left of or above the primary lies at negative ones) and where the
// overlay covers it (Qt's global coordinates).
struct MonitorShot {
    QImage image;
    QRect desktop;
    QRect global;
};

// The monitor under the pointer, or the primary one when the pointer is on
// none, grabbed as the searches grab the desktop, so that a picture cut from
// it is the one they find. A null image, with a log line, when it cannot be
// read (no display, a window system that refuses access).
MonitorShot grabMonitorUnderPointer();

// What the user is told when grabMonitorUnderPointer() fails.
QString grabFailureText();

}  // namespace vantor
