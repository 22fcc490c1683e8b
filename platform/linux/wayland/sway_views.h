// The windows in sway's tree (get_tree): what the foreign-toplevel list does
// not say, their places, processes and the focus.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tavix/platform/geometry.h"

namespace tavix::platform::wayland {

class SwayIpc;

struct SwayView {
    std::int64_t conId = 0;
    std::string appId;  // app_id; an XWayland window's class, as sway names it in its list
    std::string title;
    std::int64_t pid = 0;
    bool focused = false;
    bool floating = false;
    // The client area, in layout pixels.
    Rect content;
    // The container with its border and title bar, which `move position` places.
    Rect outer;
};

// Every window in the tree, in the order sway made them (container ids);
// nothing (logged) when the tree cannot be read.
std::optional<std::vector<SwayView>> swayViews(SwayIpc& ipc);

// Runs one command; false with sway's error (logged by the caller) when it fails.
bool swayCommand(SwayIpc& ipc, const std::string& command, std::string* error);

}  // namespace tavix::platform::wayland
