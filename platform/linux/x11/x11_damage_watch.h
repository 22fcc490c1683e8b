// Screen changes through the DAMAGE extension, on a connection of the
// watch's own so that its events meet no other reader.
#pragma once

#include <memory>

#include "tavix/platform/screen.h"

namespace tavix::platform::x11 {

// Null (with a log line) without a display or the extension.
std::unique_ptr<ScreenChanges> watchDamage();

}  // namespace tavix::platform::x11
