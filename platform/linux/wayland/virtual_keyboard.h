// One virtual keyboard for the whole process, created once and kept, with a
// keymap of ours uploaded. Key events alone do not change the modifiers a
// compositor reports to clients, so the state of Shift, Ctrl, Alt and the
// logo key is sent with every change.
#pragma once

#include <atomic>
#include <cstdint>
#include <set>
#include <string>

#include "wl_session.h"

struct zwp_virtual_keyboard_v1;
struct xkb_context;
struct xkb_keymap;

namespace tavix::platform::wayland {

class VirtualKeyboard {
public:
    explicit VirtualKeyboard(Session& session);
    ~VirtualKeyboard();

    bool valid() const { return keyboard_ != nullptr && base_ != nullptr; }

    // Calls under the session's lock.
    // A key of the US layout by its Windows virtual-key code; false (logged)
    // for a code without a key.
    bool virtualKey(std::uint8_t vk, bool down);
    // Types `text` (code points) exactly, whatever the layout; the modifiers
    // held by earlier key calls are lifted meanwhile and put back afterwards.
    // `delayMs` between characters. Stops before the next character once
    // `*stop` is true. How many characters were typed; -1 when the
    // compositor failed.
    int typeText(const std::u32string& text, int delayMs, const std::atomic<bool>* stop);

private:
    bool upload(const std::string& keymap);
    bool key(std::uint32_t xkbKeycode, bool down);
    void sendModifiers(std::uint32_t mask);
    std::uint32_t modifierMaskOf(std::uint32_t keysym) const;
    std::uint32_t keycodeOf(std::uint32_t keysym) const;

    Session& session_;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
    xkb_context* context_ = nullptr;
    xkb_keymap* base_ = nullptr;
    std::string baseText_;
    // Modifier keys held down, and the mask they make.
    std::set<std::uint32_t> heldModifiers_;
    std::uint32_t depressed_ = 0;
    bool modifiersAfterKeymap_ = false;
};

}  // namespace tavix::platform::wayland
