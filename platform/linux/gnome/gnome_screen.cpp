#include "gnome_screen.h"

#include "tavix/platform/log.h"

namespace tavix::platform::gnome {

namespace {

// The first frame comes a few milliseconds after the stream is linked.
constexpr int kFirstFrameMs = 3000;
// A grab right after our input waits this long for the frame it causes.
constexpr int kFreshFrameMs = 100;

class FrameChanges : public ScreenChanges {
public:
    explicit FrameChanges(PipewireFrames& frames) : frames_(frames), seen_(frames.count()) {}
    bool waitForChange(int timeoutMs) override
    {
        const bool changed = frames_.waitBeyond(seen_, std::max(timeoutMs, 0));
        seen_ = frames_.count();
        return changed;
    }

private:
    PipewireFrames& frames_;
    std::uint64_t seen_;
};

}  // namespace

std::unique_ptr<Screen> Screen::create(MutterSession& session)
{
    std::string error;
    std::unique_ptr<PipewireFrames> frames =
        PipewireFrames::connect(session.pipewireNode(), &error);
    if (!frames) {
        logLine("GNOME: no grabs: " + error);
        return nullptr;
    }
    return std::unique_ptr<Screen>(new Screen(session, std::move(frames)));
}

bool Screen::ready()
{
    if (!session_.alive()) {
        logLine("GNOME: no grab: the remote-desktop session has ended");
        return false;
    }
    if (!session_.responsive()) {
        logLine(
            "GNOME: no grab: Mutter does not answer its remote-desktop calls, its frames are"
            " not current");
        return false;
    }
    const std::string failure = frames_->failure();
    if (!failure.empty()) {
        logLine("GNOME: no grab: " + failure);
        return false;
    }
    if (frames_->count() == 0 && !frames_->waitBeyond(0, kFirstFrameMs)) {
        logLine("GNOME: no grab: the monitor's stream sent no frame within "
                + std::to_string(kFirstFrameMs) + " ms");
        return false;
    }
    // Our own click or key may be changing the screen: the frames after it, if they come soon.
    if (session_.lastInput() > frames_->lastAt())
        frames_->waitBeyond(frames_->count(), kFreshFrameMs);
    return true;
}

PixelBuffer Screen::copy(const Rect& area)
{
    if (!ready())
        return {};
    const Rect recorded = session_.recorded();
    return frames_->copy(Rect{area.x - recorded.x, area.y - recorded.y, area.width, area.height});
}

PixelBuffer Screen::grab(const Rect& area)
{
    const Rect monitor = session_.monitor();
    const Rect wanted = areaOnScreen(area, monitor.width, monitor.height);
    if (wanted.isEmpty())
        return {};
    return copy(wanted);
}

std::vector<Monitor> Screen::monitors()
{
    return session_.monitors();
}

PixelBuffer Screen::grabDesktop(const Rect& area)
{
    if (area.isWholeScreen() || !session_.recorded().contains(area))
        return {};
    return copy(area);
}

std::unique_ptr<ScreenChanges> Screen::watchChanges()
{
    return std::make_unique<FrameChanges>(*frames_);
}

}  // namespace tavix::platform::gnome
