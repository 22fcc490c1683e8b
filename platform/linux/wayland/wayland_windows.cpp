#include "wayland_windows.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "desktop_map.h"
#include "foreign_toplevels.h"
#include "sway_ipc.h"
#include "sway_views.h"
#include "tavix/platform/log.h"
#include "wl_session.h"

namespace tavix::platform::wayland {

namespace {

using Clock = std::chrono::steady_clock;
using Request = ForeignToplevels::Request;

constexpr auto kConfirmTime = std::chrono::milliseconds(1000);
constexpr auto kConfirmPoll = std::chrono::milliseconds(10);

std::string named(const char* what)
{
    return std::string("windows.") + what + ": ";
}

class WaylandWindows : public DesktopWindows {
public:
    WaylandWindows(Session& session, ForeignToplevels& toplevels)
        : session_(session), toplevels_(toplevels)
    {
    }

    std::optional<std::vector<WindowInfo>> list() override
    {
        const std::optional<std::vector<TopLevel>> windows = toplevels_.current();
        if (!windows) {
            logLine("windows: the compositor did not answer; windows cannot be listed");
            return std::nullopt;
        }
        bool onSway = false;
        const std::optional<std::vector<SwayView>> views = readViews(&onSway);
        if (onSway && !views)
            return std::nullopt;
        return merged(*windows, views ? &*views : nullptr);
    }

    std::optional<WindowInfo> active() override
    {
        const std::optional<std::vector<WindowInfo>> windows = list();
        if (windows)
            for (const WindowInfo& window : *windows)
                if (window.active)
                    return window;
        return std::nullopt;
    }

    bool activate(std::uint64_t id) override
    {
        return ask(id, "activate", Request::Activate,
                   [](const TopLevel& window) { return window.active; });
    }

    bool minimize(std::uint64_t id) override
    {
        return askUnlessSway(id, "minimize", Request::Minimize,
                             "sway does not minimise windows (it ignores the request); the window "
                             "is left as it is",
                             [](const TopLevel& window) { return window.minimized; });
    }

    bool maximize(std::uint64_t id) override
    {
        return askUnlessSway(id, "maximize", Request::Maximize,
                             "sway does not maximise windows (it ignores the request; it tiles "
                             "them); a floating window can be resized instead",
                             [](const TopLevel& window) { return window.maximized; });
    }

    bool close(std::uint64_t id) override { return ask(id, "close", Request::Close, nullptr); }

    bool move(std::uint64_t id, int x, int y) override
    {
        const std::optional<SwayView> view = floatingView(id, "move");
        if (!view)
            return false;
        const Scale scale = desktopScale();
        const int layoutX = scale.toLayoutX(x);
        const int layoutY = scale.toLayoutY(y);
        // The container goes where its client area lands at x, y.
        const int left = layoutX - (view->content.x - view->outer.x);
        const int top = layoutY - (view->content.y - view->outer.y);
        return commandUntil(
            "move", *view,
            "move absolute position " + std::to_string(left) + " " + std::to_string(top),
            [&](const SwayView& now) {
                return now.content.x == layoutX && now.content.y == layoutY;
            });
    }

    bool resize(std::uint64_t id, int width, int height) override
    {
        if (width <= 0 || height <= 0) {
            logLine("windows.resize: width and height must be positive");
            return false;
        }
        const std::optional<SwayView> view = floatingView(id, "resize");
        if (!view)
            return false;
        const Scale scale = desktopScale();
        const int layoutWidth = std::max(1, scale.toLayout(width));
        const int layoutHeight = std::max(1, scale.toLayout(height));
        // sway sizes the container, border and title bar included, about its
        // centre: it is put back at its top left in the same command line.
        const int outerWidth = layoutWidth + view->outer.width - view->content.width;
        const int outerHeight = layoutHeight + view->outer.height - view->content.height;
        return commandUntil(
            "resize", *view,
            "resize set width " + std::to_string(outerWidth) + " px height "
                + std::to_string(outerHeight) + " px, move absolute position "
                + std::to_string(view->outer.x) + " " + std::to_string(view->outer.y),
            [&](const SwayView& now) {
                return now.content.width == layoutWidth && now.content.height == layoutHeight;
            });
    }

private:
    // sway's tree is in layout pixels; desktop pixels are device pixels from
    // the primary output's top left (see desktop_map.h).
    struct Scale {
        double scale = 1.0;
        int originX = 0, originY = 0;
        int toDesktop(int length) const { return int(std::lround(length * scale)); }
        int toLayout(int length) const { return int(std::lround(length / scale)); }
        int toDesktopX(int x) const { return toDesktop(x - originX); }
        int toDesktopY(int y) const { return toDesktop(y - originY); }
        int toLayoutX(int x) const { return originX + toLayout(x); }
        int toLayoutY(int y) const { return originY + toLayout(y); }
    };

    Scale desktopScale()
    {
        std::lock_guard<std::mutex> guard(session_.lock());
        const DesktopMap map = session_.desktop();
        return {map.scale > 0 ? map.scale : 1.0, map.originX, map.originY};
    }

    bool listed(std::uint64_t id, const char* what)
    {
        if (toplevels_.find(id))
            return true;
        logLine(named(what) + "no window " + std::to_string(id)
                + " among the compositor's windows");
        return false;
    }

    // Sends a foreign-toplevel request and waits until `done` holds.
    bool ask(std::uint64_t id, const char* what, Request request,
             const std::function<bool(const TopLevel&)>& done)
    {
        if (!listed(id, what))
            return false;
        if (!toplevels_.send(id, request)) {
            logLine(named(what) + "the window closed, or the compositor did not answer");
            return false;
        }
        if (!done)
            return true;
        const auto deadline = Clock::now() + kConfirmTime;
        for (;;) {
            const std::optional<TopLevel> window = toplevels_.find(id);
            if (!window) {
                logLine(named(what) + "the window closed meanwhile");
                return false;
            }
            if (done(*window))
                return true;
            if (Clock::now() >= deadline)
                break;
            std::this_thread::sleep_for(kConfirmPoll);
        }
        logLine(named(what) + "the compositor did not do it within "
                + std::to_string(kConfirmTime.count()) + " ms");
        return false;
    }

    // A request sway ignores: refused with `refusal` there rather than
    // answered by a wait that would fail; asked elsewhere.
    bool askUnlessSway(std::uint64_t id, const char* what, Request request, const char* refusal,
                       const std::function<bool(const TopLevel&)>& done)
    {
        if (!listed(id, what))
            return false;
        if (swayReachable()) {
            logLine(named(what) + refusal);
            return false;
        }
        return ask(id, what, request, done);
    }

    // Whether sway's IPC answers here (a connection is kept, and made again
    // after a failure).
    bool swayReachable()
    {
        std::lock_guard<std::mutex> guard(swayLock_);
        return connectedSway() != nullptr;
    }

    // Call under swayLock_.
    SwayIpc* connectedSway()
    {
        if (sway_ && sway_->connected())
            return sway_.get();
        if (SwayIpc::socketPath().empty())
            return nullptr;
        sway_ = std::make_unique<SwayIpc>();
        if (sway_->connected())
            return sway_.get();
        if (!unreachableLogged_)
            logLine("windows: sway's IPC is not reachable (" + sway_->error()
                    + "): windows have no place or process");
        unreachableLogged_ = true;
        return nullptr;
    }

    // sway's windows; `onSway` says whether sway's IPC is there at all.
    std::optional<std::vector<SwayView>> readViews(bool* onSway)
    {
        std::lock_guard<std::mutex> guard(swayLock_);
        SwayIpc* sway = connectedSway();
        *onSway = sway != nullptr;
        return sway ? swayViews(*sway) : std::nullopt;
    }

    std::vector<WindowInfo> merged(const std::vector<TopLevel>& windows,
                                   const std::vector<SwayView>* views)
    {
        const std::vector<const SwayView*> places =
            views ? matchViews(windows, *views) : std::vector<const SwayView*>(windows.size());
        const Scale scale = views ? desktopScale() : Scale{};
        std::vector<WindowInfo> described;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const TopLevel& window = windows[i];
            WindowInfo info;
            info.id = window.id;
            info.title = window.title;
            info.className = window.appId;
            info.active = window.active;
            info.minimized = window.minimized;
            if (const SwayView* view = places[i]) {
                info.pid = view->pid;
                info.active = view->focused;
                info.x = scale.toDesktopX(view->content.x);
                info.y = scale.toDesktopY(view->content.y);
                info.width = scale.toDesktop(view->content.width);
                info.height = scale.toDesktop(view->content.height);
            }
            described.push_back(std::move(info));
        }
        return described;
    }

    // The window `id` in sway's tree, when sway can place it.
    std::optional<SwayView> floatingView(std::uint64_t id, const char* what)
    {
        const std::optional<std::vector<TopLevel>> windows = toplevels_.current();
        if (!windows)
            return std::nullopt;
        bool onSway = false;
        const std::optional<std::vector<SwayView>> views = readViews(&onSway);
        if (!onSway) {
            logLine(named(what)
                    + "this Wayland compositor lets no program place windows (only sway's IPC"
                      " does)");
            return std::nullopt;
        }
        if (!views)
            return std::nullopt;
        const std::vector<const SwayView*> places = matchViews(*windows, *views);
        for (std::size_t i = 0; i < windows->size(); ++i) {
            if ((*windows)[i].id != id)
                continue;
            if (!places[i]) {
                logLine(named(what) + "window " + std::to_string(id) + " is not in sway's tree");
                return std::nullopt;
            }
            if (!places[i]->floating) {
                logLine(named(what)
                        + "sway places tiled windows itself; only a floating window can be moved"
                          " or resized");
                return std::nullopt;
            }
            return *places[i];
        }
        logLine(named(what) + "no window " + std::to_string(id)
                + " among the compositor's windows");
        return std::nullopt;
    }

    // Runs a command on the container and waits until `done` holds for it.
    bool commandUntil(const char* what, const SwayView& view, const std::string& command,
                      const std::function<bool(const SwayView&)>& done)
    {
        const auto deadline = Clock::now() + kConfirmTime;
        std::lock_guard<std::mutex> guard(swayLock_);
        SwayIpc* sway = connectedSway();
        std::string error;
        if (!sway
            || !swayCommand(*sway, "[con_id=" + std::to_string(view.conId) + "] " + command,
                            &error)) {
            logLine(named(what) + "sway refused it: " + (sway ? error : "its IPC is gone"));
            return false;
        }
        for (;;) {
            sway = connectedSway();
            const std::optional<std::vector<SwayView>> views =
                sway ? swayViews(*sway) : std::nullopt;
            if (!views)
                return false;
            const auto now =
                std::find_if(views->begin(), views->end(),
                             [&view](const SwayView& one) { return one.conId == view.conId; });
            if (now == views->end()) {
                logLine(named(what) + "the window closed meanwhile");
                return false;
            }
            if (done(*now))
                return true;
            if (Clock::now() >= deadline)
                break;
            std::this_thread::sleep_for(kConfirmPoll);
        }
        logLine(named(what) + "sway did not do it within " + std::to_string(kConfirmTime.count())
                + " ms");
        return false;
    }

    Session& session_;
    ForeignToplevels& toplevels_;
    std::mutex swayLock_;
    std::unique_ptr<SwayIpc> sway_;
    bool unreachableLogged_ = false;
};

}  // namespace

DesktopWindows* waylandWindows()
{
    static WaylandWindows* const windows = []() -> WaylandWindows* {
        Session* session = Session::instance();
        ForeignToplevels* toplevels = session ? session->toplevels() : nullptr;
        return toplevels ? new WaylandWindows(*session, *toplevels) : nullptr;
    }();
    if (!windows)
        logLine(
            "windows: the Wayland compositor offers no window list"
            " (zwlr_foreign_toplevel_manager_v1): windows cannot be listed or managed");
    return windows;
}

}  // namespace tavix::platform::wayland
