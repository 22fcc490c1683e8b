// The desktop's windows on an X display (EWMH).
#pragma once

#include "tavix/platform/desktop_windows.h"

namespace tavix::platform::x11 {

// Null (logged) without an X display.
DesktopWindows* desktopWindows();

}  // namespace tavix::platform::x11
