// Probes DISPLAY on a connection of its own, closed again.
#pragma once

namespace tavix::platform::x11 {

struct X11Probe {
    bool reachable = false;
    // The server is XWayland: its input and grabs reach only X clients of a
    // Wayland session.
    bool xwayland = false;
};
X11Probe probeX11();

}  // namespace tavix::platform::x11
