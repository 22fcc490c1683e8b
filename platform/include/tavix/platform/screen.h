// Grabs of the primary screen and of the whole desktop, and the monitors
// that make it up.
#pragma once

#include <memory>
#include <vector>

#include "tavix/platform/geometry.h"
#include "tavix/platform/pixels.h"

namespace tavix::platform {

// One monitor, in desktop pixels (origin at the primary screen's top left, so
// that a monitor left of or above the primary has negative coordinates).
struct Monitor {
    Rect area;
    double scale = 1.0;  // device pixels per logical pixel (96 dpi = 1)
    bool primary = false;
};

// Tells when the screen's contents change, so that a wait does not grab and
// search a still screen again.
class ScreenChanges {
public:
    virtual ~ScreenChanges() = default;
    // Waits up to `timeoutMs` for a change since the last call (or since the
    // watch began); true when there was one.
    virtual bool waitForChange(int timeoutMs) = 0;
};

class ScreenBackend {
public:
    virtual ~ScreenBackend() = default;

    // Grabs `area` (desktop pixels, origin at the primary screen's top left);
    // the default Rect means the whole primary screen. A null buffer when the
    // area is not inside the primary screen or no grab is possible.
    virtual PixelBuffer grab(const Rect& area = Rect()) = 0;

    // Every monitor, in the system's order. This default knows only the
    // primary screen, from a whole grab.
    virtual std::vector<Monitor> monitors()
    {
        const PixelBuffer whole = grab();
        if (whole.isNull())
            return {};
        return {Monitor{Rect{0, 0, whole.width, whole.height}, 1.0, true}};
    }

    // Grabs `area` of the whole desktop, across monitors (desktop pixels,
    // origin at the primary screen's top left; parts between monitors are
    // black). A null buffer when the area is not inside the desktop's
    // bounding box. This default grabs within the primary screen only.
    virtual PixelBuffer grabDesktop(const Rect& area)
    {
        return area.isWholeScreen() || area.isEmpty() ? PixelBuffer() : grab(area);
    }

    // Where the desktop's origin (the primary screen's top left) lies in the
    // coordinates the system places windows in. X11's root window may hold
    // the primary anywhere; elsewhere it is at the origin (this default).
    virtual Point desktopOrigin() { return {}; }

    // A watch of the screen's changes; null where the system tells none (the
    // caller then compares grabs).
    virtual std::unique_ptr<ScreenChanges> watchChanges() { return nullptr; }
};

}  // namespace tavix::platform
