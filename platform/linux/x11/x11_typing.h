// Typing text through XTest: each character on the key of the current layout
// that has it, with the modifiers its level needs; a character the layout
// lacks on a spare key code bound to its keysym for the while.
#pragma once

#include <atomic>
#include <vector>

#include "tavix/platform/typing.h"
#include "x11_connection.h"

namespace tavix::platform::x11 {

// How many units were typed; see InputBackend::typeText.
int typeUnits(Connection& connection, const std::vector<typing::Unit>& units, int delayMs,
              const std::atomic<bool>* stop);

}  // namespace tavix::platform::x11
