// Which backend serves input, grabs, the stop key and the recorder: decided
// once per process from what the desktop session offers, or forced with
// TAVIX_BACKEND=x11|wlroots|gnome|none.
#pragma once

#include <string>
#include <vector>

#include "tavix/platform/geometry.h"

namespace tavix::platform {

enum class Backend { None, X11, Wlroots, Gnome, Windows };

// What a probe of the session found.
struct SessionFacts {
    std::string forced;           // TAVIX_BACKEND, empty when unset
    bool windowsDesktop = false;  // the program runs on Windows
    std::string waylandDisplay;   // WAYLAND_DISPLAY, empty when unset
    bool waylandReachable = false;
    // The globals of zwlr_screencopy_manager_v1, zwlr_virtual_pointer_manager_v1
    // and zwp_virtual_keyboard_manager_v1 are all offered.
    bool waylandHasWlroots = false;
    // The session bus, asked only when the Wayland display lacks the wlroots
    // globals (or gnome is forced): whether it answers, and whether it has
    // Mutter's org.gnome.Mutter.RemoteDesktop.
    bool sessionBusReachable = false;
    std::string sessionBusProblem;  // why it did not answer
    bool gnomeRemoteDesktop = false;
    std::string x11Display;  // DISPLAY, empty when unset
    bool x11Reachable = false;
    bool x11IsXWayland = false;
};

struct BackendChoice {
    Backend backend = Backend::None;
    std::string reason;  // one sentence for the log
};

// The decision itself, from the facts alone.
BackendChoice chooseBackend(const SessionFacts& facts);

// The process's backend: probed on first use, logged once.
const BackendChoice& sessionBackend();

// "none", "x11", "wlroots", "gnome", "windows".
const char* backendName(Backend backend);

// Whether the backend serves a Wayland desktop, whose grabs and input go
// through the backend whatever Qt runs on.
bool isWaylandBackend(Backend backend);

// The Qt windowing platform that shows windows on the backend's desktop
// ("xcb", "wayland", "windows"); null for none.
const char* qtPlatformFor(Backend backend);

// The screens of the chosen backend in desktop pixels (origin at the primary
// screen's top left), the primary first; empty when the backend does not say
// (the caller asks its windowing toolkit).
std::vector<Rect> screens();

}  // namespace tavix::platform
