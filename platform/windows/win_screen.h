// Grabs of the primary screen through GDI: one BitBlt from the screen's DC
// into a top-down 32-bit DIB section, which the pixel buffer then owns.
#pragma once

#include <windows.h>

#include "tavix/platform/screen.h"

namespace tavix::platform::windows {

// A monitor as EnumDisplayMonitors and GetMonitorInfoW report it: virtual-
// screen coordinates already have their origin at the primary's top left, so
// a monitor left of it has a negative left edge. `dpi` 0 (unknown) counts as 96.
Monitor monitorFrom(const RECT& area, bool primary, unsigned int dpi);

class GdiScreen : public ScreenBackend {
public:
    PixelBuffer grab(const Rect& area = Rect()) override;
    std::vector<Monitor> monitors() override;
    PixelBuffer grabDesktop(const Rect& area) override;

private:
    // `area` in virtual-screen pixels.
    PixelBuffer blit(const Rect& area);
};

}  // namespace tavix::platform::windows
