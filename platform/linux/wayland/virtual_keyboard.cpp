#include "virtual_keyboard.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "shm_buffer.h"
#include "tavix/platform/log.h"
#include "tavix/platform/typing.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "x11/x11_keymap.h"
#include "xkb_keymaps.h"

namespace tavix::platform::wayland {

namespace {

// XKB keycodes are evdev codes + 8.
constexpr std::uint32_t kEvdevOffset = 8;
// Keys sent between two round trips. The client library's buffer holds about
// two hundred key requests; one that finds it full while the compositor is busy
// breaks the connection for good.
constexpr int kKeysBetweenRoundTrips = 64;
// At most a key a millisecond. The compositor queues the focused window's key
// events in a buffer of bounded size and drops a client that falls that far
// behind: a program busy for a moment must not be closed by a long text typed
// at full speed. Still faster than typing on X11.
constexpr std::chrono::milliseconds kBatchTime{kKeysBetweenRoundTrips};

std::uint32_t nowMs()
{
    return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count());
}

struct ModifierKey {
    std::uint32_t keysym;
    const char* modifier;
};

constexpr ModifierKey kModifierKeys[] = {
    {XKB_KEY_Shift_L, XKB_MOD_NAME_SHIFT},  {XKB_KEY_Shift_R, XKB_MOD_NAME_SHIFT},
    {XKB_KEY_Control_L, XKB_MOD_NAME_CTRL}, {XKB_KEY_Control_R, XKB_MOD_NAME_CTRL},
    {XKB_KEY_Alt_L, XKB_MOD_NAME_ALT},      {XKB_KEY_Alt_R, XKB_MOD_NAME_ALT},
    {XKB_KEY_Super_L, XKB_MOD_NAME_LOGO},   {XKB_KEY_Super_R, XKB_MOD_NAME_LOGO},
};

}  // namespace

VirtualKeyboard::VirtualKeyboard(Session& session) : session_(session)
{
    context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    base_ = context_ ? xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS)
                     : nullptr;
    if (!base_) {
        logLine("Wayland: the US keymap could not be compiled (is xkb-data installed?)");
        return;
    }
    char* text = xkb_keymap_get_as_string(base_, XKB_KEYMAP_FORMAT_TEXT_V1);
    baseText_ = text ? text : "";
    std::free(text);
    keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(session.keyboardManager(),
                                                                        session.seat());
    if (!upload(baseText_) || !session_.roundtrip()) {
        zwp_virtual_keyboard_v1_destroy(keyboard_);
        keyboard_ = nullptr;
    }
}

VirtualKeyboard::~VirtualKeyboard()
{
    if (keyboard_)
        zwp_virtual_keyboard_v1_destroy(keyboard_);
    if (base_)
        xkb_keymap_unref(base_);
    if (context_)
        xkb_context_unref(context_);
}

bool VirtualKeyboard::upload(const std::string& keymap)
{
    // The compositor maps the file; its size includes the terminating zero.
    const std::size_t size = keymap.size() + 1;
    const int fd = memoryFile("tavix-keymap", size);
    if (fd < 0)
        return false;
    void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        close(fd);
        return false;
    }
    std::memcpy(data, keymap.c_str(), size);
    munmap(data, size);
    zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   std::uint32_t(size));
    close(fd);
    return true;
}

bool VirtualKeyboard::key(std::uint32_t xkbKeycode, bool down)
{
    zwp_virtual_keyboard_v1_key(
        keyboard_, nowMs(), xkbKeycode - kEvdevOffset,
        down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    return true;
}

void VirtualKeyboard::sendModifiers(std::uint32_t mask)
{
    zwp_virtual_keyboard_v1_modifiers(keyboard_, mask, 0, 0, 0);
}

std::uint32_t VirtualKeyboard::modifierMaskOf(std::uint32_t keysym) const
{
    for (const ModifierKey& entry : kModifierKeys) {
        if (entry.keysym != keysym)
            continue;
        const xkb_mod_index_t index = xkb_keymap_mod_get_index(base_, entry.modifier);
        return index == XKB_MOD_INVALID ? 0 : (1u << index);
    }
    return 0;
}

std::uint32_t VirtualKeyboard::keycodeOf(std::uint32_t keysym) const
{
    // The unshifted level first: that is the key a virtual-key code names.
    for (xkb_level_index_t level = 0; level < 2; ++level) {
        for (xkb_keycode_t code = xkb_keymap_min_keycode(base_);
             code <= xkb_keymap_max_keycode(base_); ++code) {
            const xkb_keysym_t* syms = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(base_, code, 0, level, &syms);
            for (int i = 0; i < count; ++i)
                if (syms[i] == keysym)
                    return code;
        }
    }
    return 0;
}

bool VirtualKeyboard::virtualKey(std::uint8_t vk, bool down)
{
    const std::uint32_t keysym = std::uint32_t(x11::keysymForVirtualKey(vk));
    const std::uint32_t code = keysym ? keycodeOf(keysym) : 0;
    if (!code) {
        logLine("Wayland: no key for virtual-key code " + std::to_string(vk));
        return false;
    }
    // After a keymap change sway hands the new keymap to the focused client
    // with the next key, without the modifiers, and sends modifiers only when
    // they change: they are cleared and set again just before that key.
    if (modifiersAfterKeymap_) {
        sendModifiers(0);
        sendModifiers(depressed_);
        modifiersAfterKeymap_ = false;
    }
    key(code, down);
    if (modifierMaskOf(keysym)) {
        if (down)
            heldModifiers_.insert(code);
        else
            heldModifiers_.erase(code);
        depressed_ = 0;
        for (std::uint32_t held : heldModifiers_) {
            const xkb_keysym_t* syms = nullptr;
            if (xkb_keymap_key_get_syms_by_level(base_, held, 0, 0, &syms) > 0)
                depressed_ |= modifierMaskOf(syms[0]);
        }
        sendModifiers(depressed_);
    }
    return session_.roundtrip();
}

int VirtualKeyboard::typeText(const std::u32string& text, int delayMs,
                              const std::atomic<bool>* stop)
{
    std::vector<std::uint32_t> keysyms;
    keysyms.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A Windows line end is one Return.
        if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n')
            continue;
        const std::uint32_t keysym = keysymForCodePoint(text[i]);
        if (!keysym) {
            logLine("Wayland: no keysym types U+" + std::to_string(std::uint32_t(text[i]))
                    + "; the character is left out");
            continue;
        }
        keysyms.push_back(keysym);
    }
    bool ok = true;
    int typed = 0;
    auto batchStart = std::chrono::steady_clock::now();
    sendModifiers(0);
    for (const std::vector<std::uint32_t>& run : typingRuns(keysyms)) {
        if (typing::stopped(stop))
            break;
        std::vector<std::uint32_t> distinct;
        std::map<std::uint32_t, std::uint32_t> codes;
        for (std::uint32_t keysym : run) {
            if (codes.count(keysym))
                continue;
            codes[keysym] = kFirstTypingKeycode + std::uint32_t(distinct.size());
            distinct.push_back(keysym);
        }
        ok = upload(typingKeymap(distinct)) && ok;
        sendModifiers(0);
        for (std::uint32_t keysym : run) {
            if (typing::stopped(stop))
                break;
            key(codes[keysym], true);
            key(codes[keysym], false);
            ++typed;
            if (delayMs > 0) {
                ok = session_.roundtrip() && ok;
                typing::pauseUnlessStopped(delayMs, stop);
            } else if (typed % kKeysBetweenRoundTrips == 0) {
                ok = session_.roundtrip() && ok;
                const auto early = batchStart + kBatchTime - std::chrono::steady_clock::now();
                if (early.count() > 0)
                    typing::pauseUnlessStopped(
                        int(std::chrono::ceil<std::chrono::milliseconds>(early).count()), stop);
                batchStart = std::chrono::steady_clock::now();
            }
        }
        ok = session_.roundtrip() && ok;
    }
    // Back to the layout the key calls use, with what they hold.
    ok = upload(baseText_) && ok;
    sendModifiers(depressed_);
    modifiersAfterKeymap_ = depressed_ != 0;
    ok = session_.roundtrip() && ok;
    if (!ok)
        return -1;
    // Characters left out count as typed unless typing stopped short.
    return typing::stopped(stop) && typed < int(keysyms.size()) ? typed : int(text.size());
}

}  // namespace tavix::platform::wayland
