// The desktop's windows on X11 through EWMH: _NET_CLIENT_LIST and the other
// root-window properties for reading, client messages to the root window for
// asking the window manager. Reading goes through an XCB connection of its own,
// so that the requests for all windows go out together and their replies come
// back in one round trip instead of one per property. Without a window manager that announces
// itself
// (_NET_SUPPORTING_WM_CHECK) and lists its clients, every call fails with a
// log line that says so.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <functional>
#include <mutex>
#include <thread>

#include "tavix/platform/desktop_windows.h"
#include "tavix/platform/log.h"
#include "x11_connection.h"
#include "x11_windows.h"

namespace tavix::platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kConfirmTime = std::chrono::milliseconds(1000);
constexpr auto kConfirmPoll = std::chrono::milliseconds(10);
// Who asks, for the window manager: a pager (2), which it obeys without the
// focus-stealing checks it applies to applications.
constexpr long kSourcePager = 2;

class X11Windows : public DesktopWindows {
public:
    explicit X11Windows(x11::Connection& connection)
        : connection_(connection), display_(connection.display())
    {
        const char* names[] = {"_NET_CLIENT_LIST",
                               "_NET_ACTIVE_WINDOW",
                               "_NET_WM_NAME",
                               "UTF8_STRING",
                               "_NET_WM_PID",
                               "_NET_CLOSE_WINDOW",
                               "_NET_MOVERESIZE_WINDOW",
                               "_NET_WM_STATE",
                               "_NET_WM_STATE_HIDDEN",
                               "_NET_WM_STATE_MAXIMIZED_VERT",
                               "_NET_WM_STATE_MAXIMIZED_HORZ",
                               "_NET_SUPPORTING_WM_CHECK",
                               "WM_STATE"};
        Atom* targets[] = {&clientList_,  &activeWindow_,    &wmName_,    &utf8_,        &wmPid_,
                           &closeWindow_, &moveResize_,      &wmState_,   &stateHidden_, &maxVert_,
                           &maxHorz_,     &supportingCheck_, &iccWmState_};
        std::lock_guard<std::mutex> lock(connection_.lock());
        Atom atoms[std::size(names)] = {};
        x11::Connection::check(
            "XInternAtoms",
            XInternAtoms(display_, const_cast<char**>(names), int(std::size(names)), False, atoms)
                != 0);
        for (std::size_t i = 0; i < std::size(names); ++i)
            *targets[i] = atoms[i];
    }

    std::optional<std::vector<WindowInfo>> list() override
    {
        std::lock_guard<std::mutex> lock(connection_.lock());
        if (!managerPresent())
            return std::nullopt;
        const std::optional<std::vector<Window>> clients = clientWindows();
        if (!clients)
            return std::nullopt;
        return describeAll(*clients, activeWindowId());
    }

    std::optional<WindowInfo> active() override
    {
        std::lock_guard<std::mutex> lock(connection_.lock());
        if (!managerPresent())
            return std::nullopt;
        const Window window = activeWindowId();
        if (window == None)
            return std::nullopt;
        return describe(window, window);
    }

    bool activate(std::uint64_t id) override
    {
        return act(
            id, "activate",
            [&](Window window) {
                return sendToRoot(window, activeWindow_, {kSourcePager, CurrentTime, 0, 0, 0});
            },
            [&](Window window) { return activeWindowId() == window; });
    }

    bool move(std::uint64_t id, int x, int y) override
    {
        // Static gravity: x and y place the client area, as list() reports it.
        const long flags = StaticGravity | (1L << 8) | (1L << 9) | (kSourcePager << 12);
        return act(
            id, "move",
            [&](Window window) {
                return sendToRoot(window, moveResize_, {flags, x, y, 0, 0});
            },
            [&](Window window) {
                const std::optional<WindowInfo> info = describe(window, None);
                return info && info->x == x && info->y == y;
            });
    }

    bool resize(std::uint64_t id, int width, int height) override
    {
        if (width <= 0 || height <= 0) {
            logLine("windows.resize: width and height must be positive");
            return false;
        }
        const long flags = StaticGravity | (1L << 10) | (1L << 11) | (kSourcePager << 12);
        return act(
            id, "resize",
            [&](Window window) {
                return sendToRoot(window, moveResize_, {flags, 0, 0, width, height});
            },
            [&](Window window) {
                const std::optional<WindowInfo> info = describe(window, None);
                return info && info->width == width && info->height == height;
            });
    }

    bool minimize(std::uint64_t id) override
    {
        return act(
            id, "minimize",
            [&](Window window) {
                return x11::Connection::check(
                    "XIconifyWindow",
                    XIconifyWindow(display_, window, DefaultScreen(display_)) != 0);
            },
            [&](Window window) { return isMinimized(window); });
    }

    bool maximize(std::uint64_t id) override
    {
        return act(
            id, "maximize",
            [&](Window window) {
                return sendToRoot(window, wmState_,
                                  {1 /* add */, long(maxVert_), long(maxHorz_), kSourcePager, 0});
            },
            [&](Window window) {
                const std::vector<Atom> states = atomList(window, wmState_);
                return contains(states, maxVert_) && contains(states, maxHorz_);
            });
    }

    bool close(std::uint64_t id) override
    {
        return act(
            id, "close",
            [&](Window window) {
                return sendToRoot(window, closeWindow_, {CurrentTime, kSourcePager, 0, 0, 0});
            },
            nullptr);
    }

private:
    static bool contains(const std::vector<Atom>& atoms, Atom atom)
    {
        return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
    }

    // Runs `request` on a listed window and waits until `done` holds.
    bool act(std::uint64_t id, const char* what, const std::function<bool(Window)>& request,
             const std::function<bool(Window)>& done)
    {
        std::unique_lock<std::mutex> lock(connection_.lock());
        if (!managerPresent())
            return false;
        const std::optional<std::vector<Window>> clients = clientWindows();
        if (!clients)
            return false;
        const Window window = Window(id);
        if (id == 0 || !contains(*clients, window)) {
            logLine(std::string("windows.") + what + ": no window " + std::to_string(id)
                    + " among the window manager's windows");
            return false;
        }
        if (!request(window) || !synced("XSendEvent"))
            return false;
        if (!done)
            return true;
        const auto deadline = Clock::now() + kConfirmTime;
        for (;;) {
            if (done(window))
                return true;
            if (Clock::now() >= deadline)
                break;
            lock.unlock();
            std::this_thread::sleep_for(kConfirmPoll);
            lock.lock();
        }
        logLine(std::string("windows.") + what + ": the window manager did not do it within "
                + std::to_string(kConfirmTime.count()) + " ms");
        return false;
    }

    // Whether the server reported no error for what was sent since the last sync.
    bool synced(const char* call)
    {
        const int before = x11::Connection::errorCount();
        XSync(display_, False);
        return x11::Connection::check(call, x11::Connection::errorCount() == before);
    }

    bool sendToRoot(Window window, Atom type, std::initializer_list<long> data)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.serial = 0;
        event.xclient.send_event = True;
        event.xclient.display = display_;
        event.xclient.window = window;
        event.xclient.message_type = type;
        event.xclient.format = 32;
        int i = 0;
        for (long value : data)
            event.xclient.data.l[i++] = value;
        return x11::Connection::check(
            "XSendEvent",
            XSendEvent(display_, DefaultRootWindow(display_), False,
                       SubstructureRedirectMask | SubstructureNotifyMask, &event)
                != 0);
    }

    // The reading connection, opened on first use; null when none opens.
    xcb_connection_t* reader()
    {
        if (!reader_) {
            xcb_connection_t* connection = xcb_connect(DisplayString(display_), nullptr);
            if (xcb_connection_has_error(connection)) {
                xcb_disconnect(connection);
                logLine("windows: no XCB connection to the display");
                return nullptr;
            }
            reader_ = connection;
        }
        return reader_;
    }

    xcb_get_property_cookie_t askProperty(Window window, Atom property, Atom type,
                                          std::uint32_t words = 1 << 16)
    {
        return xcb_get_property(reader_, 0, xcb_window_t(window), xcb_atom_t(property),
                                xcb_atom_t(type), 0, words);
    }

    // The reply's items of 32-bit format; nothing when it is absent, unreadable
    // or the window is gone.
    std::optional<std::vector<unsigned long>> cardinals(xcb_get_property_cookie_t cookie, Atom type)
    {
        xcb_generic_error_t* error = nullptr;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(reader_, cookie, &error);
        std::free(error);
        std::optional<std::vector<unsigned long>> items;
        if (reply && reply->format == 32 && reply->type == type) {
            const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            const int count = xcb_get_property_value_length(reply) / 4;
            items.emplace(values, values + count);
        }
        std::free(reply);
        return items;
    }

    std::optional<std::string> text(xcb_get_property_cookie_t cookie, Atom type)
    {
        xcb_generic_error_t* error = nullptr;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(reader_, cookie, &error);
        std::free(error);
        std::optional<std::string> value;
        if (reply && reply->format == 8 && reply->type == type)
            value.emplace(static_cast<const char*>(xcb_get_property_value(reply)),
                          std::size_t(xcb_get_property_value_length(reply)));
        std::free(reply);
        return value;
    }

    std::vector<Atom> atomList(Window window, Atom property)
    {
        const auto items = cardinals(askProperty(window, property, XA_ATOM), XA_ATOM);
        return items ? std::vector<Atom>(items->begin(), items->end()) : std::vector<Atom>();
    }

    // The window manager's own window, named on the root and on itself.
    bool managerPresent()
    {
        if (!reader())
            return false;
        const Window root = DefaultRootWindow(display_);
        const auto onRoot = cardinals(askProperty(root, supportingCheck_, XA_WINDOW), XA_WINDOW);
        bool present = onRoot && !onRoot->empty();
        if (present) {
            const Window check = Window((*onRoot)[0]);
            const auto onItself =
                cardinals(askProperty(check, supportingCheck_, XA_WINDOW), XA_WINDOW);
            present = onItself && !onItself->empty() && (*onItself)[0] == (*onRoot)[0];
        }
        if (!present)
            logLine(
                "windows: no window manager with EWMH runs on this display "
                "(_NET_SUPPORTING_WM_CHECK is not set); windows cannot be listed or managed");
        return present;
    }

    std::optional<std::vector<Window>> clientWindows()
    {
        const auto items =
            cardinals(askProperty(DefaultRootWindow(display_), clientList_, XA_WINDOW), XA_WINDOW);
        if (!items) {
            logLine("windows: the window manager offers no _NET_CLIENT_LIST");
            return std::nullopt;
        }
        return std::vector<Window>(items->begin(), items->end());
    }

    Window activeWindowId()
    {
        const auto items = cardinals(
            askProperty(DefaultRootWindow(display_), activeWindow_, XA_WINDOW), XA_WINDOW);
        return items && !items->empty() ? Window((*items)[0]) : None;
    }

    bool isMinimized(Window window)
    {
        return describe(window, None).value_or(WindowInfo{}).minimized;
    }

    std::optional<WindowInfo> describe(Window window, Window active)
    {
        std::vector<WindowInfo> one = describeAll({window}, active);
        if (one.empty())
            return std::nullopt;
        return one.front();
    }

    // Every window's description; windows that went away meanwhile are left out.
    std::vector<WindowInfo> describeAll(const std::vector<Window>& windows, Window active)
    {
        struct Asked {
            xcb_get_property_cookie_t name, legacyName, wmClass, pid, state, iccState;
            xcb_get_geometry_cookie_t geometry;
            xcb_translate_coordinates_cookie_t place;
        };
        std::vector<WindowInfo> described;
        if (!reader())
            return described;
        const xcb_window_t root = xcb_window_t(DefaultRootWindow(display_));
        std::vector<Asked> asked;
        asked.reserve(windows.size());
        for (Window window : windows) {
            const xcb_window_t id = xcb_window_t(window);
            asked.push_back({askProperty(window, wmName_, utf8_, 4096),
                             askProperty(window, XA_WM_NAME, XA_STRING, 4096),
                             askProperty(window, XA_WM_CLASS, XA_STRING, 1024),
                             askProperty(window, wmPid_, XA_CARDINAL, 1),
                             askProperty(window, wmState_, XA_ATOM, 64),
                             askProperty(window, iccWmState_, iccWmState_, 2),
                             xcb_get_geometry(reader_, id),
                             xcb_translate_coordinates(reader_, id, root, 0, 0)});
        }
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const Asked& a = asked[i];
            WindowInfo info;
            info.id = windows[i];
            std::optional<std::string> name = text(a.name, utf8_);
            std::optional<std::string> legacy = text(a.legacyName, XA_STRING);
            info.title = name ? *name : legacy.value_or(std::string());
            if (std::optional<std::string> wmClass = text(a.wmClass, XA_STRING)) {
                // Instance and class, each ending in a zero byte.
                const std::size_t split = wmClass->find('\0');
                if (split != std::string::npos)
                    info.className =
                        wmClass->substr(split + 1, wmClass->find('\0', split + 1) - split - 1);
            }
            if (const auto pid = cardinals(a.pid, XA_CARDINAL); pid && !pid->empty())
                info.pid = std::int64_t((*pid)[0]);
            const auto states = cardinals(a.state, XA_ATOM);
            const auto iccState = cardinals(a.iccState, iccWmState_);
            info.minimized =
                (states
                 && contains(std::vector<Atom>(states->begin(), states->end()), stateHidden_))
                || (iccState && !iccState->empty() && (*iccState)[0] == IconicState);
            xcb_generic_error_t* error = nullptr;
            xcb_get_geometry_reply_t* geometry =
                xcb_get_geometry_reply(reader_, a.geometry, &error);
            std::free(error);
            error = nullptr;
            xcb_translate_coordinates_reply_t* place =
                xcb_translate_coordinates_reply(reader_, a.place, &error);
            std::free(error);
            if (geometry && place) {
                info.width = geometry->width;
                info.height = geometry->height;
                info.x = place->dst_x;
                info.y = place->dst_y;
                info.active = windows[i] == active;
                described.push_back(std::move(info));
            }
            std::free(geometry);
            std::free(place);
        }
        return described;
    }

    x11::Connection& connection_;
    Display* display_;
    xcb_connection_t* reader_ = nullptr;
    Atom clientList_ = None, activeWindow_ = None, wmName_ = None, utf8_ = None, wmPid_ = None,
         closeWindow_ = None, moveResize_ = None, wmState_ = None, stateHidden_ = None,
         maxVert_ = None, maxHorz_ = None, supportingCheck_ = None, iccWmState_ = None;
};

}  // namespace

DesktopWindows* x11::desktopWindows()
{
    static X11Windows* const windows = []() -> X11Windows* {
        x11::Connection* connection = x11::Connection::instance();
        return connection ? new X11Windows(*connection) : nullptr;
    }();
    if (!windows)
        logLine("windows: no X display: windows cannot be listed or managed");
    return windows;
}

}  // namespace tavix::platform
