// Windows virtual-key codes to the evdev key codes of the US layout, which
// Mutter's remote-desktop session takes as physical keys.
#pragma once

#include <cstdint>

namespace tavix::platform::gnome {

// The evdev code of the key a virtual-key code names; 0 for none.
std::uint32_t evdevKeyFor(std::uint8_t vk);

// Whether the evdev key is a modifier (Shift, Ctrl, Alt, logo, AltGr).
bool isModifierKey(std::uint32_t evdev);

}  // namespace tavix::platform::gnome
