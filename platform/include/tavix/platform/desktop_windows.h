// The desktop's top-level windows as the window manager lists them: reading
// their titles, owners and places, and asking the window manager to activate,
// move, resize, minimise, maximise or close one. X11: the EWMH properties and
// client messages; Windows: EnumWindows and the user32 window calls; wlroots:
// the foreign-toplevel list, with places and processes from sway's IPC on sway
// (0 on other compositors, which tell no client where windows are).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavix::platform {

struct WindowInfo {
    std::uint64_t id = 0;
    std::string title;      // UTF-8
    std::string className;  // WM_CLASS's class (X11), window class (Windows), app id (Wayland)
    std::int64_t pid = 0;   // 0 when the window does not say
    // The client area in desktop coordinates (without the window manager's frame).
    int x = 0, y = 0, width = 0, height = 0;
    bool active = false;
    bool minimized = false;
};

class DesktopWindows {
public:
    virtual ~DesktopWindows() = default;
    // Every managed top-level window in the window manager's order (X11: the
    // order they were mapped); nothing (logged) when it cannot be asked.
    virtual std::optional<std::vector<WindowInfo>> list() = 0;
    // The active window; nothing when there is none or it cannot be read.
    virtual std::optional<WindowInfo> active() = 0;
    // Each waits (up to about a second) until the window manager has done it
    // and says whether it has; a window that is not listed fails with a log line.
    virtual bool activate(std::uint64_t id) = 0;
    virtual bool move(std::uint64_t id, int x, int y) = 0;
    virtual bool resize(std::uint64_t id, int width, int height) = 0;
    virtual bool minimize(std::uint64_t id) = 0;
    virtual bool maximize(std::uint64_t id) = 0;
    // Asks the window to close, as its close button does; does not wait.
    virtual bool close(std::uint64_t id) = 0;
};

// The desktop's windows through the session's backend; null (logged once per
// call) without a display or a window list.
DesktopWindows* desktopWindows();

}  // namespace tavix::platform
