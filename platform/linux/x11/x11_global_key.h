// The stop key on X11: a passive key grab on the root window.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "tavix/platform/global_key.h"

namespace tavix::platform::x11 {

std::unique_ptr<GlobalKeyGrab> createGlobalKeyGrab(KeyCombination keys,
                                                   std::function<void()> onPress,
                                                   std::string* error);

}  // namespace tavix::platform::x11
