// Input injection on GNOME: the engine's Windows-shaped calls as
// notifications of Mutter's remote-desktop session (absolute moves on the
// monitor's stream, evdev buttons and keys, discrete wheel steps); text as
// key codes of the layout Mutter types with.
#pragma once

#include <memory>
#include <set>

#include "mutter_session.h"
#include "seat_keymap.h"
#include "tavix/platform/input.h"

namespace tavix::platform::gnome {

class Input : public InputBackend {
public:
    // Null when Mutter refuses the devices.
    static std::unique_ptr<Input> create(MutterSession& session);

    void setCursorPos(int x, int y) override;
    void mouseEvent(std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::uint32_t data,
                    std::uintptr_t extraInfo) override;
    void keybdEvent(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags,
                    std::uintptr_t extraInfo) override;
    std::uintptr_t messageExtraInfo() override { return 0; }
    int typeText(const std::vector<typing::Unit>& units, int delayMs,
                 const std::atomic<bool>* stop) override;

private:
    explicit Input(MutterSession& session) : session_(session) {}
    bool key(std::uint32_t evdev, bool down);
    // Lifts the modifier keys the script holds (true), or puts them back.
    void liftHeldModifiers(bool lift);
    // Text with a character the layout lacks (`missingKeysym`), pasted whole
    // with Ctrl+V through the clipboard, whose earlier text is put back.
    int paste(const std::vector<typing::Unit>& units, unsigned long missingKeysym,
              const std::atomic<bool>* stop);

    MutterSession& session_;
    // Where the pointer is, in desktop pixels, for relative moves.
    int x_ = 0;
    int y_ = 0;
    // The layout Mutter types with; null where no Wayland display tells it.
    std::unique_ptr<SeatKeymap> keymap_;
    // Modifier keys the script holds down (evdev codes).
    std::set<std::uint32_t> heldModifiers_;
};

}  // namespace tavix::platform::gnome
