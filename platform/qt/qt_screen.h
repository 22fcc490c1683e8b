// The platform layer seen from Qt: grabs as QImage, rectangles as QRect, and
// the layer's log lines in Qt's message log.
#pragma once

#include <QImage>
#include <QRect>
#include <vector>

#include "tavix/platform/geometry.h"
#include "tavix/platform/pixels.h"

namespace tavix::platform::qt {

// An image over the buffer's memory, without a copy; it keeps the buffer
// alive. A null image for a null buffer.
QImage toImage(const PixelBuffer& buffer);

Rect toRect(const QRect& rect);

// Grabs `area` of the primary screen (QRect(): all of it): through the
// system's own grab where Qt runs on that system's display, else through Qt's
// window grab. A null image without a display, or when the area is not inside
// the primary screen.
QImage grabScreen(const QRect& area = QRect());

// One monitor of the desktop: where the searches see it (desktop pixels,
// origin at the primary screen's top left) and where a window covers it
// (Qt's global coordinates, one pixel each: the studio runs unscaled).
struct DesktopMonitor {
    QRect desktop;
    QRect global;
    bool primary = false;
};

// Every monitor as the platform lists them (RandR monitors on X11), so that a
// monitor Qt does not know as a screen of its own is one here too. Without a
// native backend: Qt's screens. Empty without a display.
std::vector<DesktopMonitor> desktopMonitors();

// Grabs `area` (desktop pixels) across monitors, the grab the searches make;
// without a native backend only within the primary screen. A null image when
// nothing can be grabbed.
QImage grabDesktop(const QRect& area);

// Sends the platform layer's log lines to Qt's message log, category
// "tavix.platform".
void installLogSink();

}  // namespace tavix::platform::qt
