// The windows in sway's tree (get_tree): what the foreign-toplevel list does
// not say, their places, processes and the focus.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tavix/platform/geometry.h"
#include "tavix/platform/toplevels.h"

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
// The same from get_tree's reply; nothing (logged) for one that is no JSON object.
std::optional<std::vector<SwayView>> parseSwayTree(const std::string& reply);

// The window in the tree of each in the list (null when none). Both name
// windows in the order sway made them: the n-th window of an application id
// and title is the n-th with them in the tree.
std::vector<const SwayView*> matchViews(const std::vector<TopLevel>& windows,
                                        const std::vector<SwayView>& views);

// Runs one command; false with sway's error (logged by the caller) when it fails.
bool swayCommand(SwayIpc& ipc, const std::string& command, std::string* error);

}  // namespace tavix::platform::wayland
