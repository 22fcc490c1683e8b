#include "evdev_keys.h"

#include <linux/input-event-codes.h>

#include <xkbcommon/xkbcommon.h>

#include "x11/x11_keymap.h"

namespace tavix::platform::gnome {

namespace {

// XKB keycodes are evdev codes + 8.
constexpr std::uint32_t kEvdevOffset = 8;

xkb_keymap* usKeymap()
{
    static xkb_keymap* const keymap = [] {
        xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        if (!context)
            return static_cast<xkb_keymap*>(nullptr);
        const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
        xkb_keymap* compiled =
            xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        xkb_context_unref(context);
        return compiled;
    }();
    return keymap;
}

}  // namespace

std::uint32_t evdevKeyFor(std::uint8_t vk)
{
    const unsigned long keysym = x11::keysymForVirtualKey(vk);
    xkb_keymap* keymap = usKeymap();
    if (!keysym || !keymap)
        return 0;
    // The unshifted level first: that is the key a virtual-key code names.
    for (xkb_level_index_t level = 0; level < 2; ++level) {
        for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap);
             code <= xkb_keymap_max_keycode(keymap); ++code) {
            const xkb_keysym_t* syms = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap, code, 0, level, &syms);
            for (int i = 0; i < count; ++i)
                if (syms[i] == keysym && code > kEvdevOffset)
                    return code - kEvdevOffset;
        }
    }
    return 0;
}

bool isModifierKey(std::uint32_t evdev)
{
    switch (evdev) {
    case KEY_LEFTSHIFT:
    case KEY_RIGHTSHIFT:
    case KEY_LEFTCTRL:
    case KEY_RIGHTCTRL:
    case KEY_LEFTALT:
    case KEY_RIGHTALT:
    case KEY_LEFTMETA:
    case KEY_RIGHTMETA: return true;
    default: return false;
    }
}

}  // namespace tavix::platform::gnome
