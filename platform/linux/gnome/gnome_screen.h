// Grabs on GNOME: copies of the newest frame of the PipeWire stream of the
// monitors. Mutter sends a frame whenever the screen changes, so the newest
// one is the screen as it is; after input of ours a grab waits a moment for
// the frame that shows its effect.
#pragma once

#include <memory>

#include "mutter_session.h"
#include "pipewire_frames.h"
#include "tavix/platform/screen.h"

namespace tavix::platform::gnome {

class Screen : public ScreenBackend {
public:
    // Null (logged) when PipeWire refuses the monitor's stream.
    static std::unique_ptr<Screen> create(MutterSession& session);

    PixelBuffer grab(const Rect& area) override;
    std::vector<Monitor> monitors() override;
    PixelBuffer grabDesktop(const Rect& area) override;
    std::unique_ptr<ScreenChanges> watchChanges() override;

private:
    Screen(MutterSession& session, std::unique_ptr<PipewireFrames> frames)
        : session_(session), frames_(std::move(frames))
    {
    }
    // False (logged) when the session or its stream has ended, or no frame comes.
    bool ready();
    // `area` (desktop pixels, inside what the stream shows) of the newest frame.
    PixelBuffer copy(const Rect& area);

    MutterSession& session_;
    std::unique_ptr<PipewireFrames> frames_;
};

}  // namespace tavix::platform::gnome
