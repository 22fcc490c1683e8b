// A global key on sway: a binding made through its IPC whose command is a
// no-op, and a subscription to binding events that tells us of its presses.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "tavix/platform/global_key.h"

namespace tavix::platform::wayland {

std::unique_ptr<GlobalKeyGrab> createSwayKeyGrab(KeyCombination keys, std::function<void()> onPress,
                                                 std::string* error);

// The binding's key combination as sway writes it ("Ctrl+Alt+Shift+x");
// empty for a key without a key symbol.
std::string swayCombination(KeyCombination keys);

}  // namespace tavix::platform::wayland
