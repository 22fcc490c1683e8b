// A look at the compositor's globals on a connection of its own, closed again:
// the choice of backend must not keep a connection it may not use.
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include <wayland-client.h>

#include "wl_session.h"

namespace tavix::platform::wayland {

namespace {

void onGlobal(void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t)
{
    static_cast<std::set<std::string>*>(data)->insert(interface);
}

void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kListener = {onGlobal, onGlobalRemove};

constexpr const char* kWlrootsGlobals[] = {
    "zwlr_screencopy_manager_v1",
    "zwlr_virtual_pointer_manager_v1",
    "zwp_virtual_keyboard_manager_v1",
};

}  // namespace

WaylandProbe probeWayland()
{
    WaylandProbe probe;
    // Without WAYLAND_DISPLAY libwayland would try "wayland-0", which in an X
    // session may be some other user's compositor.
    const char* named = std::getenv("WAYLAND_DISPLAY");
    if (!named || !*named)
        return probe;
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return probe;
    std::set<std::string> globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kListener, &globals);
    probe.reachable = wl_display_roundtrip(display) >= 0;
    probe.hasWlroots = probe.reachable;
    for (const char* needed : kWlrootsGlobals)
        probe.hasWlroots = probe.hasWlroots && globals.count(needed) > 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return probe;
}

}  // namespace tavix::platform::wayland
