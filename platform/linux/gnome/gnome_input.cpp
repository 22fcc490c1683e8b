#include "gnome_input.h"

#include <gio/gio.h>
#include <linux/input-event-codes.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <thread>

#include "evdev_keys.h"
#include "evdev_pointer.h"
#include "tavix/platform/conversions.h"
#include "tavix/platform/log.h"

namespace tavix::platform::gnome {

namespace {

// Mutter announces its virtual pointer and keyboard to clients on their
// first event (the session sends those when it starts); events sent before
// clients have taken the devices are lost.
constexpr int kDeviceSettleMs = 150;
// XKB key codes are evdev codes + 8.
constexpr std::uint32_t kEvdevOffset = 8;

}  // namespace

std::unique_ptr<Input> Input::create(MutterSession& session)
{
    std::unique_ptr<Input> input(new Input(session));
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
    // Positions are given on the stream, which spans the monitors' bounding
    // box: the pointer stays inside it.
    const Rect recorded = session_.recorded();
    x_ = std::clamp(x, recorded.x, recorded.x + std::max(recorded.width, 1) - 1);
    y_ = std::clamp(y, recorded.y, recorded.y + std::max(recorded.height, 1) - 1);
    session_.notify("NotifyPointerMotionAbsolute",
                    g_variant_new("(sdd)", session_.streamPath().c_str(), double(x_ - recorded.x),
                                  double(y_ - recorded.y)));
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
    for (const evdev::ButtonFlag& entry : evdev::kButtonFlags)
        if (flags & entry.flag)
            session_.notify(
                "NotifyPointerButton",
                g_variant_new("(ib)", std::int32_t(entry.button), gboolean(entry.down)));
    // A Windows wheel turned away from the user (positive) scrolls up: a
    // negative step here; a positive horizontal one goes right.
    if ((flags & mouse::kWheel) && evdev::notchesOf(data) != 0)
        session_.notify("NotifyPointerAxisDiscrete",
                        g_variant_new("(ui)", 0u, std::int32_t(-evdev::notchesOf(data))));
    if ((flags & mouse::kHWheel) && evdev::notchesOf(data) != 0)
        session_.notify("NotifyPointerAxisDiscrete",
                        g_variant_new("(ui)", 1u, std::int32_t(evdev::notchesOf(data))));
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

int Input::typeText(const std::vector<typing::Unit>& units, int delayMs,
                    const std::atomic<bool>* stop)
{
    // Every key goes as a key code of the layout Mutter types with: key
    // symbols and key codes take different ways through Mutter and may
    // overtake each other (a lifted Shift could come after the text).
    if (!keymap_ || !keymap_->refresh()) {
        logLine(
            "GNOME: text not typed: the keyboard layout cannot be read from the Wayland"
            " display");
        return 0;
    }
    const std::vector<typing::Step> steps = typing::plan(
        units, [this](unsigned long keysym) { return keymap_->position(std::uint32_t(keysym)); },
        {});
    // Mutter has no key to bind a missing character to: such text goes whole
    // through the clipboard, never typed in part.
    for (const typing::Step& step : steps)
        if (step.kind == typing::Step::Missing)
            return paste(units, step.keysym, stop);
    // The text is typed as it is, not as the held modifiers would change it.
    liftHeldModifiers(true);
    int typed = 0;
    for (const typing::Step& step : steps) {
        if (step.kind != typing::Step::Strike)
            continue;
        if (typing::stopped(stop))
            break;
        const std::uint32_t evdev = step.key.keycode - kEvdevOffset;
        const bool shift = step.key.modifiers & 0x1;
        const bool third = step.key.modifiers & 0x80;
        bool ok = (!shift || key(KEY_LEFTSHIFT, true)) && (!third || key(KEY_RIGHTALT, true))
            && key(evdev, true) && key(evdev, false);
        // The modifiers go up whatever happened.
        if (third)
            ok = key(KEY_RIGHTALT, false) && ok;
        if (shift)
            ok = key(KEY_LEFTSHIFT, false) && ok;
        if (!ok)
            break;
        ++typed;
        if (delayMs > 0)
            typing::pauseUnlessStopped(delayMs, stop);
    }
    liftHeldModifiers(false);
    return typed;
}

void Input::liftHeldModifiers(bool lift)
{
    for (std::uint32_t modifier : heldModifiers_)
        key(modifier, !lift);
}

int Input::paste(const std::vector<typing::Unit>& units, unsigned long missingKeysym,
                 const std::atomic<bool>* stop)
{
    char named[24];
    std::snprintf(named, sizeof named, "keysym 0x%lx", missingKeysym);
    std::string text;
    for (const typing::Unit& unit : units) {
        if (typing::keysymFor(unit) == missingKeysym)
            std::snprintf(named, sizeof named, "U+%04X", unsigned(unit.character));
        const char32_t character = unit.virtualKey == 0x0D ? U'\n'
            : unit.virtualKey == 0x09                      ? U'\t'
                                                           : unit.character;
        text += typing::encodeUtf8(character);
    }
    const std::optional<typing::KeyPosition> v = keymap_->position(0x76 /* XK_v */);
    const std::optional<typing::KeyPosition> control = keymap_->position(0xffe3 /* XK_Control_L */);
    MutterClipboard* clipboard = session_.clipboard();
    if (!clipboard || !v || !control) {
        logLine(std::string("GNOME: text not typed: ") + named
                + " is on no key of the keyboard layout, Mutter's remote-desktop interface types"
                  " only the layout's keys, and the clipboard "
                + (clipboard ? "cannot be pasted with this layout's Control and V keys"
                             : "is refused"));
        return 0;
    }
    if (typing::stopped(stop))
        return 0;
    // The clipboard's text is put back afterwards; other content is not.
    const std::optional<std::string> earlier = clipboard->text();
    if (!clipboard->offer(text))
        return 0;
    logLine(std::string("GNOME: text pasted with Ctrl+V: ") + named
            + " is on no key of the keyboard layout, which Mutter types with");
    // Mutter keeps a copy of text put on the clipboard: it asks for it with
    // the change of owner, and that read ends before the keys go, so that the
    // window's read is told from it.
    clipboard->settle(std::chrono::milliseconds(50), std::chrono::seconds(2));
    const std::uint64_t before = clipboard->reads();
    liftHeldModifiers(true);
    const std::uint32_t controlKey = control->keycode - kEvdevOffset;
    const std::uint32_t vKey = v->keycode - kEvdevOffset;
    bool sent = key(controlKey, true) && key(vKey, true) && key(vKey, false);
    sent = key(controlKey, false) && sent;
    liftHeldModifiers(false);
    const bool taken = sent && clipboard->waitForRead(before, std::chrono::seconds(2));
    // The window reads what it was handed on a loop of its own: a new owner
    // of the clipboard at once would cut that read short.
    if (earlier)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (earlier)
        clipboard->offer(*earlier);
    if (!taken) {
        logLine(
            "GNOME: the pasted text was not taken: no window with the keyboard focus read"
            " the clipboard within 2 s");
        return 0;
    }
    return int(units.size());
}

}  // namespace tavix::platform::gnome
