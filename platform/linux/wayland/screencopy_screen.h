// Grabs through wlr-screencopy: the compositor copies an output (or a region
// of it) into shared memory of ours, which the returned buffer wraps. Buffers
// are kept and reused, one per size, while no grab holds them. Grabs are in
// device pixels, the desktop's (see desktop_map.h); a desktop grab puts the
// outputs together.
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
    std::vector<Monitor> monitors() override;
    PixelBuffer grabDesktop(const Rect& area) override;

    struct Frame;

private:
    // `area` in the output's device pixels, inside it. Call under the session's lock.
    PixelBuffer grabOutput(const Output& output, const Rect& area, const Rect& whole, double scale);
    ShmBuffer* bufferFor(int width, int height, int stride, std::uint32_t format);

    Session& session_;
    // Never freed while lent: the pool outlives every grab (it lives until the process ends).
    std::vector<std::unique_ptr<ShmBuffer>> buffers_;
};

}  // namespace tavix::platform::wayland
