#include "wayland_input.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "evdev_pointer.h"
#include "tavix/platform/conversions.h"
#include "tavix/platform/log.h"
#include "xkb_keymaps.h"

namespace tavix::platform::wayland {

std::unique_ptr<Input> Input::create(Session& session)
{
    std::unique_ptr<Input> input(new Input(session));
    std::lock_guard<std::mutex> guard(session.lock());
    input->pointer_ = std::make_unique<VirtualPointer>(session);
    input->keyboard_ = std::make_unique<VirtualKeyboard>(session);
    if (!input->pointer_->valid() || !input->keyboard_->valid()) {
        logLine("Wayland: the compositor refused the virtual pointer or keyboard");
        return nullptr;
    }
    // A compositor drops the first events of a device it has just announced
    // to its clients; this wait lets the announcement settle once.
    session.roundtrip();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    session.roundtrip();
    return input;
}

Input::Input(Session& session) : session_(session) {}

void Input::setCursorPos(int x, int y)
{
    std::lock_guard<std::mutex> guard(session_.lock());
    const DesktopMap map = session_.desktop();
    if (map.box.isEmpty())
        return;
    // The box in desktop pixels; the compositor maps x / extent over the layout box.
    const long long left = std::lround((map.box.x - map.originX) * map.scale);
    const long long top = std::lround((map.box.y - map.originY) * map.scale);
    const long long width = std::max(1L, std::lround(map.box.width * map.scale));
    const long long height = std::max(1L, std::lround(map.box.height * map.scale));
    // The pointer stays on the desktop.
    desktopX_ = int(std::clamp<long long>(x, left, left + width - 1));
    desktopY_ = int(std::clamp<long long>(y, top, top + height - 1));
    pointer_->moveTo(std::uint32_t(desktopX_ - left), std::uint32_t(desktopY_ - top),
                     std::uint32_t(width), std::uint32_t(height));
}

void Input::mouseEvent(std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::uint32_t data,
                       std::uintptr_t)
{
    if (flags & mouse::kMove) {
        Rect primary;
        {
            std::lock_guard<std::mutex> guard(session_.lock());
            const DesktopMap map = session_.desktop();
            if (!map.places.empty())
                primary = map.places.front();
        }
        if (flags & mouse::kAbsolute)
            setCursorPos(convert::fromNormalised(dx, primary.width),
                         convert::fromNormalised(dy, primary.height));
        else
            setCursorPos(int(std::clamp<long long>(static_cast<long long>(desktopX_) + dx,
                                                   INT32_MIN, INT32_MAX)),
                         int(std::clamp<long long>(static_cast<long long>(desktopY_) + dy,
                                                   INT32_MIN, INT32_MAX)));
    }
    std::lock_guard<std::mutex> guard(session_.lock());
    for (const evdev::ButtonFlag& entry : evdev::kButtonFlags)
        if (flags & entry.flag)
            pointer_->button(entry.button, entry.down);
    if (flags & mouse::kWheel)
        pointer_->wheel(evdev::notchesOf(data), false);
    if (flags & mouse::kHWheel)
        pointer_->wheel(evdev::notchesOf(data), true);
}

void Input::keybdEvent(std::uint8_t vk, std::uint8_t, std::uint32_t flags, std::uintptr_t)
{
    std::lock_guard<std::mutex> guard(session_.lock());
    keyboard_->virtualKey(vk, !(flags & key::kKeyUp));
}

int Input::typeText(const std::vector<typing::Unit>& units, int delayMs,
                    const std::atomic<bool>* stop)
{
    std::u32string text;
    for (const typing::Unit& unit : units)
        text += unit.virtualKey == 0x0D ? U'\n' : unit.virtualKey == 0x09 ? U'\t' : unit.character;
    std::lock_guard<std::mutex> guard(session_.lock());
    const int typed = keyboard_->typeText(text, std::max(0, delayMs), stop);
    return typed < 0 ? -1 : std::min(typed, int(units.size()));
}

}  // namespace tavix::platform::wayland
