// The keyboard layout Mutter types with, read as a Wayland client reads it
// (wl_keyboard's keymap and active group). Mutter turns a keysym into a key
// of this layout and drops, with only a warning of its own, one the layout
// lacks: the typing checks here first, so that such text fails visibly.
#pragma once

#include <cstdint>
#include <memory>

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
    // Whether a key of the active layout gives `keysym` at some level.
    bool types(std::uint32_t keysym) const;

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
