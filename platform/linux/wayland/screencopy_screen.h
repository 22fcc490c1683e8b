// Grabs through wlr-screencopy: the compositor copies the primary output (or
// a region of it) into shared memory of ours, which the returned buffer
// wraps. Buffers are kept and reused, one per size, while no grab holds them.
#pragma once

#include <memory>
#include <vector>

#include "shm_buffer.h"
#include "tavix/platform/screen.h"
#include "wl_session.h"

namespace tavix::platform::wayland {

class ScreencopyScreen : public ScreenBackend {
public:
    explicit ScreencopyScreen(Session& session);

    PixelBuffer grab(const Rect& area) override;

    struct Frame;

private:
    ShmBuffer* bufferFor(int width, int height, int stride, std::uint32_t format);

    Session& session_;
    // Never freed while lent: the pool outlives every grab (it lives until the process ends).
    std::vector<std::unique_ptr<ShmBuffer>> buffers_;
};

}  // namespace tavix::platform::wayland
