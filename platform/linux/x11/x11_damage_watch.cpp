#include "x11_damage_watch.h"

#include <chrono>
#include <poll.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include "tavix/platform/log.h"

namespace tavix::platform::x11 {

namespace {

class DamageWatch : public ScreenChanges {
public:
    DamageWatch(Display* display, int eventBase) : display_(display), eventBase_(eventBase)
    {
        // One event each time the root's damage goes from none to some; the
        // root's damage takes in every window drawn on it.
        damage_ = XDamageCreate(display_, DefaultRootWindow(display_), XDamageReportNonEmpty);
        XFlush(display_);
    }
    ~DamageWatch() override
    {
        XDamageDestroy(display_, damage_);
        XCloseDisplay(display_);
    }

    bool waitForChange(int timeoutMs) override
    {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (drain())
                return true;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            pollfd descriptor{ConnectionNumber(display_), POLLIN, 0};
            poll(&descriptor, 1, int(left.count()));
        }
    }

private:
    // Reads every waiting event; true when one was damage.
    bool drain()
    {
        bool damaged = false;
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == eventBase_ + XDamageNotify)
                damaged = true;
        }
        if (damaged) {
            // Damage reported anew from here on.
            XDamageSubtract(display_, damage_, None, None);
            XFlush(display_);
        }
        return damaged;
    }

    Display* display_;
    int eventBase_;
    Damage damage_ = 0;
};

}  // namespace

std::unique_ptr<ScreenChanges> watchDamage()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    int eventBase = 0, errorBase = 0;
    if (!XDamageQueryExtension(display, &eventBase, &errorBase)) {
        logLine("The X server has no DAMAGE extension: waits compare screen grabs instead");
        XCloseDisplay(display);
        return nullptr;
    }
    int major = 1, minor = 1;
    XDamageQueryVersion(display, &major, &minor);
    return std::make_unique<DamageWatch>(display, eventBase);
}

}  // namespace tavix::platform::x11
