#include "wayland_input.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <chrono>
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

Rect Input::primaryPlace() const
{
    const Output* primary = session_.primary();
    return primary ? outputPlace(*primary) : Rect{};
}

void Input::setCursorPos(int x, int y)
{
    std::lock_guard<std::mutex> guard(session_.lock());
    const Rect primary = primaryPlace();
    layoutX_ =
        int(std::clamp<long long>(static_cast<long long>(primary.x) + x, INT32_MIN, INT32_MAX));
    layoutY_ =
        int(std::clamp<long long>(static_cast<long long>(primary.y) + y, INT32_MIN, INT32_MAX));
    const Rect box = session_.layoutBox();
    // The pointer stays on the desktop.
    layoutX_ = std::clamp(layoutX_, box.x, box.x + std::max(box.width, 1) - 1);
    layoutY_ = std::clamp(layoutY_, box.y, box.y + std::max(box.height, 1) - 1);
    pointer_->moveTo(layoutX_, layoutY_);
}

void Input::mouseEvent(std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::uint32_t data,
                       std::uintptr_t)
{
    if (flags & mouse::kMove) {
        Rect primary;
        {
            std::lock_guard<std::mutex> guard(session_.lock());
            primary = primaryPlace();
        }
        if (flags & mouse::kAbsolute)
            setCursorPos(convert::fromNormalised(dx, primary.width),
                         convert::fromNormalised(dy, primary.height));
        else
            setCursorPos(layoutX_ - primary.x + dx, layoutY_ - primary.y + dy);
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
