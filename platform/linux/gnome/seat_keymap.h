// The keyboard layout Mutter types with, read as a Wayland client reads it
// (wl_keyboard's keymap and active group): text is typed as key codes of
// this layout, and a character no key gives is refused visibly (Mutter's own
// key-symbol call drops it with only a warning in Mutter's log).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "tavix/platform/typing.h"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct wl_keyboard;
struct xkb_context;
struct xkb_keymap;

namespace tavix::platform::gnome {

class SeatKeymap {
public:
    // Null when no Wayland display answers.
    static std::unique_ptr<SeatKeymap> connect();
    ~SeatKeymap();

    // Takes the compositor's latest keymap and group; false when it has sent none.
    bool refresh();
    // The key (XKB keycode) of the active layout that gives `keysym`, with the
    // X modifier mask that reaches its level (Shift 0x1, the third level's
    // Mod5 0x80); nothing when no key gives it with those alone.
    std::optional<typing::KeyPosition> position(std::uint32_t keysym) const;

    // Handlers of the Wayland events.
    void onGlobal(wl_registry* registry, std::uint32_t name, const char* interface,
                  std::uint32_t version);
    void onCapabilities(std::uint32_t capabilities);
    void onKeymap(int fd, std::uint32_t size);
    void onGroup(std::uint32_t group) { group_ = group; }

private:
    SeatKeymap() = default;
    // A round trip that gives up after `timeoutMs`; false then or on a broken connection.
    bool roundtrip(int timeoutMs);

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    std::uint32_t group_ = 0;
};

}  // namespace tavix::platform::gnome
