// One wlr virtual pointer for the whole process: created once and kept, since
// a compositor ignores the first events of a device it has just been told of.
#pragma once

#include <cstdint>

#include "wl_session.h"

struct zwlr_virtual_pointer_v1;

namespace tavix::platform::wayland {

class VirtualPointer {
public:
    explicit VirtualPointer(Session& session);
    ~VirtualPointer();

    // Each sends its event with a frame and waits until the compositor has
    // handled it. Call under the session's lock.
    // Moves to x / xExtent, y / yExtent of the layout's box.
    bool moveTo(std::uint32_t x, std::uint32_t y, std::uint32_t xExtent, std::uint32_t yExtent);
    // Linux input button codes (BTN_LEFT ...).
    bool button(std::uint32_t code, bool down);
    // `notches` of a wheel: positive away from the user (up, or right for horizontal).
    bool wheel(int notches, bool horizontal);

    bool valid() const { return pointer_ != nullptr; }

private:
    bool finish();

    Session& session_;
    zwlr_virtual_pointer_v1* pointer_ = nullptr;
};

}  // namespace tavix::platform::wayland
