#include "seat_keymap.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

namespace tavix::platform::gnome {

namespace {

SeatKeymap* keymapOf(void* data)
{
    return static_cast<SeatKeymap*>(data);
}

void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version)
{
    keymapOf(data)->onGlobal(registry, name, interface, version);
}
void globalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistry = {global, globalRemove};

void capabilities(void* data, wl_seat*, std::uint32_t caps)
{
    keymapOf(data)->onCapabilities(caps);
}
void seatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeat = {capabilities, seatName};

void keymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size)
{
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1)
        keymapOf(data)->onKeymap(fd, size);
    else
        close(fd);
}
void enter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void leave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void key(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
               std::uint32_t group)
{
    keymapOf(data)->onGroup(group);
}
void repeat(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
const wl_keyboard_listener kKeyboard = {keymap, enter, leave, key, modifiers, repeat};

}  // namespace

std::unique_ptr<SeatKeymap> SeatKeymap::connect()
{
    const char* named = std::getenv("WAYLAND_DISPLAY");
    if (!named || !*named)
        return nullptr;
    std::unique_ptr<SeatKeymap> keymap(new SeatKeymap);
    keymap->display_ = wl_display_connect(nullptr);
    if (!keymap->display_)
        return nullptr;
    keymap->context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    keymap->registry_ = wl_display_get_registry(keymap->display_);
    wl_registry_add_listener(keymap->registry_, &kRegistry, keymap.get());
    keymap->roundtrip(500);
    return keymap;
}

SeatKeymap::~SeatKeymap()
{
    if (keyboard_)
        wl_keyboard_destroy(keyboard_);
    if (seat_)
        wl_seat_destroy(seat_);
    if (registry_)
        wl_registry_destroy(registry_);
    if (display_)
        wl_display_disconnect(display_);
    if (keymap_)
        xkb_keymap_unref(keymap_);
    if (context_)
        xkb_context_unref(context_);
}

void SeatKeymap::onGlobal(wl_registry* registry, std::uint32_t name, const char* interface,
                          std::uint32_t version)
{
    if (seat_ || std::strcmp(interface, wl_seat_interface.name) != 0)
        return;
    seat_ = static_cast<wl_seat*>(
        wl_registry_bind(registry, name, &wl_seat_interface, version < 5 ? version : 5));
    wl_seat_add_listener(seat_, &kSeat, this);
}

void SeatKeymap::onCapabilities(std::uint32_t caps)
{
    if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !keyboard_) {
        keyboard_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_, &kKeyboard, this);
    } else if (!(caps & WL_SEAT_CAPABILITY_KEYBOARD) && keyboard_) {
        wl_keyboard_destroy(keyboard_);
        keyboard_ = nullptr;
    }
}

void SeatKeymap::onKeymap(int fd, std::uint32_t size)
{
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED || !context_)
        return;
    xkb_keymap* compiled = xkb_keymap_new_from_buffer(
        context_, static_cast<const char*>(text), strnlen(static_cast<const char*>(text), size),
        XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (!compiled)
        return;
    if (keymap_)
        xkb_keymap_unref(keymap_);
    keymap_ = compiled;
}

bool SeatKeymap::roundtrip(int timeoutMs)
{
    bool done = false;
    wl_callback* callback = wl_display_sync(display_);
    static const wl_callback_listener listener = {
        [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }};
    wl_callback_add_listener(callback, &listener, &done);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool broken = false;
    while (!done && !broken) {
        while (wl_display_prepare_read(display_) != 0)
            wl_display_dispatch_pending(display_);
        wl_display_flush(display_);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
        if (left.count() <= 0 || poll(&fd, 1, int(left.count())) <= 0) {
            wl_display_cancel_read(display_);
            break;
        }
        broken = wl_display_read_events(display_) < 0 || wl_display_dispatch_pending(display_) < 0;
    }
    wl_callback_destroy(callback);
    return done;
}

bool SeatKeymap::refresh()
{
    // Two round trips (the seat's keyboard, then its keymap), each with a
    // deadline: a compositor that hangs must not hang the typing.
    for (int i = 0; i < 2 && roundtrip(500); ++i) {
    }
    return keymap_ != nullptr;
}

}  // namespace tavix::platform::gnome

namespace tavix::platform::gnome {

std::optional<typing::KeyPosition> SeatKeymap::position(std::uint32_t keysym) const
{
    if (!keymap_)
        return std::nullopt;
    const xkb_mod_index_t shift = xkb_keymap_mod_get_index(keymap_, XKB_MOD_NAME_SHIFT);
    const xkb_mod_index_t mod5 = xkb_keymap_mod_get_index(keymap_, "Mod5");
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts(keymap_);
    const xkb_layout_index_t layout = layouts ? group_ % layouts : 0;
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap_);
         code <= xkb_keymap_max_keycode(keymap_); ++code) {
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap_, code, layout);
        for (xkb_level_index_t level = 0; level < levels; ++level) {
            const xkb_keysym_t* syms = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap_, code, layout, level, &syms);
            if (count != 1 || syms[0] != keysym)
                continue;
            xkb_mod_mask_t masks[8];
            const std::size_t found =
                xkb_keymap_key_get_mods_for_level(keymap_, code, layout, level, masks, 8);
            for (std::size_t i = 0; i < found; ++i) {
                // Only the modifiers a key of ours can hold: Shift and the third level's.
                const xkb_mod_mask_t mask = masks[i];
                const xkb_mod_mask_t shiftBit = shift == XKB_MOD_INVALID ? 0 : (1u << shift);
                const xkb_mod_mask_t mod5Bit = mod5 == XKB_MOD_INVALID ? 0 : (1u << mod5);
                if (mask & ~(shiftBit | mod5Bit))
                    continue;
                return typing::KeyPosition{
                    code, ((mask & shiftBit) ? 0x1u : 0u) | ((mask & mod5Bit) ? 0x80u : 0u)};
            }
        }
    }
    return std::nullopt;
}

}  // namespace tavix::platform::gnome
