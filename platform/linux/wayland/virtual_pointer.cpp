#include "virtual_pointer.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <chrono>

#include <wayland-client.h>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace tavix::platform::wayland {

namespace {

// One notch of a wheel in wl_pointer axis units, as libinput reports a wheel click.
constexpr double kAxisPerNotch = 15.0;

std::uint32_t nowMs()
{
    return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count());
}

}  // namespace

VirtualPointer::VirtualPointer(Session& session) : session_(session)
{
    pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(session.pointerManager(),
                                                                      session.seat());
    session_.roundtrip();
}

VirtualPointer::~VirtualPointer()
{
    if (pointer_)
        zwlr_virtual_pointer_v1_destroy(pointer_);
}

bool VirtualPointer::finish()
{
    zwlr_virtual_pointer_v1_frame(pointer_);
    return session_.roundtrip();
}

bool VirtualPointer::moveTo(std::uint32_t x, std::uint32_t y, std::uint32_t xExtent,
                            std::uint32_t yExtent)
{
    zwlr_virtual_pointer_v1_motion_absolute(pointer_, nowMs(), x, y, xExtent, yExtent);
    return finish();
}

bool VirtualPointer::button(std::uint32_t code, bool down)
{
    zwlr_virtual_pointer_v1_button(
        pointer_, nowMs(), code,
        down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    return finish();
}

bool VirtualPointer::wheel(int notches, bool horizontal)
{
    if (notches == 0)
        return true;
    const std::uint32_t axis =
        horizontal ? WL_POINTER_AXIS_HORIZONTAL_SCROLL : WL_POINTER_AXIS_VERTICAL_SCROLL;
    // Wayland's axis grows downwards and to the right; a notch away from the
    // user scrolls up.
    const int discrete = horizontal ? notches : -notches;
    const std::uint32_t time = nowMs();
    zwlr_virtual_pointer_v1_axis_source(pointer_, WL_POINTER_AXIS_SOURCE_WHEEL);
    zwlr_virtual_pointer_v1_axis_discrete(pointer_, time, axis,
                                          wl_fixed_from_double(discrete * kAxisPerNotch), discrete);
    return finish();
}

}  // namespace tavix::platform::wayland
