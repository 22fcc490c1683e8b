#include "gnome_input.h"

#include <gio/gio.h>
#include <linux/input-event-codes.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <thread>

#include "evdev_keys.h"
#include "tavix/platform/conversions.h"
#include "tavix/platform/log.h"

namespace tavix::platform::gnome {

namespace {

constexpr int kWheelDelta = 120;
// Mutter announces its virtual pointer and keyboard to clients on their
// first event; events sent before clients have taken them are lost.
constexpr int kDeviceSettleMs = 150;

struct ButtonFlag {
    std::uint32_t flag;
    std::int32_t button;
    bool down;
};

// In the order Windows applies them within one mouse_event.
constexpr ButtonFlag kButtonFlags[] = {
    {mouse::kLeftDown, BTN_LEFT, true},     {mouse::kLeftUp, BTN_LEFT, false},
    {mouse::kRightDown, BTN_RIGHT, true},   {mouse::kRightUp, BTN_RIGHT, false},
    {mouse::kMiddleDown, BTN_MIDDLE, true}, {mouse::kMiddleUp, BTN_MIDDLE, false},
};

int notchesOf(std::uint32_t data)
{
    const auto delta = std::int32_t(data);
    if (delta == 0)
        return 0;
    const int notches = delta / kWheelDelta;
    // Less than a notch still turns the wheel once, as the other backends do.
    return notches != 0 ? notches : (delta > 0 ? 1 : -1);
}

}  // namespace

std::unique_ptr<Input> Input::create(MutterSession& session)
{
    std::unique_ptr<Input> input(new Input(session));
    // A move by nothing and a key no layout gives a symbol (F24) bring both
    // devices into being without acting on any window.
    const bool ready =
        session.notify("NotifyPointerMotionRelative", g_variant_new("(dd)", 0.0, 0.0))
        && input->key(KEY_F24, true) && input->key(KEY_F24, false);
    if (!ready) {
        logLine("GNOME: Mutter refused the remote-desktop pointer or keyboard");
        return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kDeviceSettleMs));
    input->keymap_ = SeatKeymap::connect();
    if (!input->keymap_ || !input->keymap_->refresh())
        logLine(
            "GNOME: the keyboard layout cannot be read from the Wayland display: text with"
            " characters outside it may be dropped by Mutter unseen");
    const Rect monitor = session.monitor();
    input->x_ = monitor.width / 2;
    input->y_ = monitor.height / 2;
    return input;
}

bool Input::key(std::uint32_t evdev, bool down)
{
    return session_.notify("NotifyKeyboardKeycode", g_variant_new("(ub)", evdev, gboolean(down)));
}

void Input::setCursorPos(int x, int y)
{
    const Rect monitor = session_.monitor();
    // The pointer stays on the recorded monitor, which the stream's coordinates span.
    x_ = std::clamp(x, 0, std::max(monitor.width, 1) - 1);
    y_ = std::clamp(y, 0, std::max(monitor.height, 1) - 1);
    session_.notify("NotifyPointerMotionAbsolute",
                    g_variant_new("(sdd)", session_.streamPath().c_str(), double(x_), double(y_)));
}

void Input::mouseEvent(std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::uint32_t data,
                       std::uintptr_t)
{
    if (flags & mouse::kMove) {
        const Rect monitor = session_.monitor();
        if (flags & mouse::kAbsolute)
            setCursorPos(convert::fromNormalised(dx, monitor.width),
                         convert::fromNormalised(dy, monitor.height));
        else
            setCursorPos(
                int(std::clamp<long long>(static_cast<long long>(x_) + dx, INT32_MIN, INT32_MAX)),
                int(std::clamp<long long>(static_cast<long long>(y_) + dy, INT32_MIN, INT32_MAX)));
    }
    for (const ButtonFlag& entry : kButtonFlags)
        if (flags & entry.flag)
            session_.notify("NotifyPointerButton",
                            g_variant_new("(ib)", entry.button, gboolean(entry.down)));
    // A Windows wheel turned away from the user (positive) scrolls up: a
    // negative step here; a positive horizontal one goes right.
    if ((flags & mouse::kWheel) && notchesOf(data) != 0)
        session_.notify("NotifyPointerAxisDiscrete",
                        g_variant_new("(ui)", 0u, std::int32_t(-notchesOf(data))));
    if ((flags & mouse::kHWheel) && notchesOf(data) != 0)
        session_.notify("NotifyPointerAxisDiscrete",
                        g_variant_new("(ui)", 1u, std::int32_t(notchesOf(data))));
}

void Input::keybdEvent(std::uint8_t vk, std::uint8_t, std::uint32_t flags, std::uintptr_t)
{
    const std::uint32_t evdev = evdevKeyFor(vk);
    if (!evdev) {
        logLine("GNOME: virtual-key code " + std::to_string(vk) + " has no key; not sent");
        return;
    }
    const bool down = !(flags & key::kKeyUp);
    if (!key(evdev, down))
        return;
    if (isModifierKey(evdev)) {
        if (down)
            heldModifiers_.insert(evdev);
        else
            heldModifiers_.erase(evdev);
    }
}

int Input::typeText(const std::vector<typing::Unit>& units, int delayMs)
{
    // Mutter types only what a key of the active layout gives; the text is
    // refused whole rather than typed in part.
    if (keymap_ && keymap_->refresh()) {
        for (const typing::Unit& unit : units) {
            const unsigned long keysym = typing::keysymFor(unit);
            if (keysym && keymap_->types(std::uint32_t(keysym)))
                continue;
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", unsigned(unit.character));
            logLine(std::string("GNOME: text not typed: ") + code
                    + " is on no key of the keyboard layout, and Mutter's remote-desktop"
                      " interface types only the layout's keys");
            return 0;
        }
    }
    // The text is typed as it is, not as the held modifiers would change it.
    for (std::uint32_t modifier : heldModifiers_)
        key(modifier, false);
    int typed = 0;
    for (const typing::Unit& unit : units) {
        const unsigned long keysym = typing::keysymFor(unit);
        const bool ok = keysym
            && session_.notify("NotifyKeyboardKeysym",
                               g_variant_new("(ub)", std::uint32_t(keysym), TRUE))
            && session_.notify("NotifyKeyboardKeysym",
                               g_variant_new("(ub)", std::uint32_t(keysym), FALSE));
        if (!ok)
            break;
        ++typed;
        if (delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    }
    for (std::uint32_t modifier : heldModifiers_)
        key(modifier, true);
    return typed;
}

}  // namespace tavix::platform::gnome
