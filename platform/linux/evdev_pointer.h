// The mouse_event flags and wheel data of the input interface as evdev
// buttons and wheel notches, for the compositors' virtual pointers.
#pragma once

#include <linux/input-event-codes.h>

#include <cstdint>

#include "tavix/platform/input.h"

namespace tavix::platform::evdev {

struct ButtonFlag {
    std::uint32_t flag;
    std::uint32_t button;
    bool down;
};

// In the order Windows applies them within one mouse_event.
constexpr ButtonFlag kButtonFlags[] = {
    {mouse::kLeftDown, BTN_LEFT, true},     {mouse::kLeftUp, BTN_LEFT, false},
    {mouse::kRightDown, BTN_RIGHT, true},   {mouse::kRightUp, BTN_RIGHT, false},
    {mouse::kMiddleDown, BTN_MIDDLE, true}, {mouse::kMiddleUp, BTN_MIDDLE, false},
};

// Wheel notches of mouse_event's wheel data (120 a notch). Less than a notch
// still turns the wheel once, as the X11 backend does.
inline int notchesOf(std::uint32_t data)
{
    constexpr int kWheelDelta = 120;
    const auto delta = std::int32_t(data);
    if (delta == 0)
        return 0;
    const int notches = delta / kWheelDelta;
    return notches != 0 ? notches : (delta > 0 ? 1 : -1);
}

}  // namespace tavix::platform::evdev
