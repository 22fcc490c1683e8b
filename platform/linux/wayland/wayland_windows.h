// The desktop's windows on a wlroots compositor: the foreign-toplevel list for
// titles, application ids and states, and for activating, minimising,
// maximising and closing; on sway, its IPC adds each window's place and
// process and moves and resizes floating windows. Elsewhere a Wayland
// compositor tells no client where windows are.
#pragma once

#include <memory>

#include "tavix/platform/desktop_windows.h"

namespace tavix::platform::wayland {

// The process's window list on the wlroots backend; null (logged) when the
// compositor offers no foreign-toplevel list.
DesktopWindows* waylandWindows();

}  // namespace tavix::platform::wayland
