// The desktop's top-level windows as the compositor lists them to a client
// (wlroots' foreign-toplevel management): titles, application ids, which one
// is active, and a request to activate one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavix::platform {

struct TopLevel {
    // Stable for the window's life and never given to another window in this process.
    std::uint64_t id = 0;
    std::string title;  // UTF-8
    std::string appId;
    bool active = false;
    bool minimized = false;
    bool maximized = false;
};

// Nothing when the backend offers no such list.
std::optional<std::vector<TopLevel>> topLevels();

// Activates the first window whose title contains `titlePart` (UTF-8); false
// (logged) when none does or the backend cannot.
bool activateTopLevel(const std::string& titlePart);

}  // namespace tavix::platform
