// The engine's own connection to the Wayland compositor, opened once: the
// globals the wlroots backend binds, the outputs with their place in the
// layout, and a dispatch with a deadline so that a stalled compositor cannot
// hang a script.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "desktop_map.h"
#include "tavix/platform/geometry.h"

struct wl_display;
struct wl_registry;
struct wl_shm;
struct wl_seat;
struct wl_output;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct zwlr_screencopy_manager_v1;
struct zwlr_virtual_pointer_manager_v1;
struct zwp_virtual_keyboard_manager_v1;

namespace tavix::platform::wayland {

class ForeignToplevels;

struct Output {
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;
    std::uint32_t name = 0;
    // Place in the layout, in layout pixels (xdg-output's logical position and size,
    // else the current mode divided by the scale).
    Rect logical;
    int modeWidth = 0;
    int modeHeight = 0;
    int scale = 1;
    bool hasLogical = false;
};

// The output's rectangle in layout pixels.
Rect outputPlace(const Output& output);

class Session {
public:
    // The process's connection with the wlroots globals bound, or null (the
    // reason logged once) when the compositor does not offer them.
    static Session* instance();
    ~Session();

    wl_display* display() const { return display_; }
    wl_shm* shm() const { return shm_; }
    wl_seat* seat() const { return seat_; }
    zwlr_screencopy_manager_v1* screencopy() const { return screencopy_; }
    zwlr_virtual_pointer_manager_v1* pointerManager() const { return pointerManager_; }
    zwp_virtual_keyboard_manager_v1* keyboardManager() const { return keyboardManager_; }
    // The window list; null when the compositor does not offer one.
    ForeignToplevels* toplevels() const { return toplevels_.get(); }

    // Requests and the event handlers run under this lock.
    std::mutex& lock() { return mutex_; }

    // Sends what is queued and handles events until `done` holds or `timeoutMs`
    // passes; false (logged) on time-out or a broken connection. Call under lock().
    bool dispatchUntil(const std::function<bool()>& done, int timeoutMs = 2000);
    // A round trip: every request sent so far has been handled. Call under lock().
    bool roundtrip(int timeoutMs = 2000);

    // Call under lock().
    const Output* primary() const;
    // Where desktop pixels lie over the layout; `shown` receives the outputs
    // the map's indexes name. Logs once when outputs of different scales leave
    // only the primary on the desktop. Call under lock().
    DesktopMap desktop(std::vector<const Output*>* shown = nullptr) const;
    // Every output on the desktop in desktop pixels (origin at the primary's
    // top left), the primary first.
    std::vector<Rect> screens();

    bool broken() const;

    // Handlers of the registry and the outputs.
    void addGlobal(wl_registry* registry, std::uint32_t name, const char* interface,
                   std::uint32_t version);
    void removeGlobal(std::uint32_t name);
    Output* outputFor(const void* proxy);

private:
    explicit Session(wl_display* display);
    bool bindAll();
    void watchOutput(Output& output);

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_seat* seat_ = nullptr;
    zxdg_output_manager_v1* xdgOutputManager_ = nullptr;
    zwlr_screencopy_manager_v1* screencopy_ = nullptr;
    zwlr_virtual_pointer_manager_v1* pointerManager_ = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboardManager_ = nullptr;
    // Listening from the moment of binding: the compositor announces its
    // windows at once, and events without a listener are lost.
    std::unique_ptr<ForeignToplevels> toplevels_;
    std::vector<std::unique_ptr<Output>> outputs_;
    std::mutex mutex_;
};

// Probes WAYLAND_DISPLAY without keeping the connection: whether a compositor
// answers, and whether it offers the three wlroots globals the backend needs.
struct WaylandProbe {
    bool reachable = false;
    bool hasWlroots = false;
};
WaylandProbe probeWayland();

}  // namespace tavix::platform::wayland
