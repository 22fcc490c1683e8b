// The desktop's windows through the session's backend: EWMH on an X display,
// the foreign-toplevel list (and sway's IPC) on a wlroots compositor. GNOME
// offers a client no window list; XWayland's would hold only its own windows,
// so none is asked there.
#include "tavix/platform/desktop_windows.h"
#include "tavix/platform/log.h"
#include "tavix/platform/session.h"
#include "wayland/wayland_windows.h"
#include "x11/x11_windows.h"

namespace tavix::platform {

DesktopWindows* desktopWindows()
{
    const BackendChoice& backend = sessionBackend();
    switch (backend.backend) {
    case Backend::Wlroots: return wayland::waylandWindows();
    case Backend::X11: return x11::desktopWindows();
    case Backend::Gnome:
        logLine("windows: GNOME offers no window list to a program: windows cannot be listed or "
                "managed");
        return nullptr;
    default:
        logLine("windows: no desktop (" + backend.reason
                + "): windows cannot be listed or managed");
        return nullptr;
    }
}

}  // namespace tavix::platform
