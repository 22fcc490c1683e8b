// Input injection on wlroots compositors: the engine's Windows-shaped calls on
// the process's one virtual pointer and one virtual keyboard.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tavix/platform/input.h"
#include "virtual_keyboard.h"
#include "virtual_pointer.h"
#include "wl_session.h"

namespace tavix::platform::wayland {

class Input : public InputBackend {
public:
    // Null when the compositor refuses the devices.
    static std::unique_ptr<Input> create(Session& session);

    void setCursorPos(int x, int y) override;
    void mouseEvent(std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::uint32_t data,
                    std::uintptr_t extraInfo) override;
    void keybdEvent(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags,
                    std::uintptr_t extraInfo) override;
    std::uintptr_t messageExtraInfo() override { return 0; }
    int typeText(const std::vector<typing::Unit>& units, int delayMs,
                 const std::atomic<bool>* stop = nullptr) override;

private:
    explicit Input(Session& session);

    Session& session_;
    std::unique_ptr<VirtualPointer> pointer_;
    std::unique_ptr<VirtualKeyboard> keyboard_;
    // Where the pointer is, in desktop pixels, for relative moves.
    int desktopX_ = 0;
    int desktopY_ = 0;
};

}  // namespace tavix::platform::wayland
