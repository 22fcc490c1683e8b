// Keymaps the virtual keyboard uploads: the US layout for keys named by
// virtual-key code, and for typing a keymap of the text's own characters,
// one keycode each, so that any Unicode text types whatever the user's layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavix::platform::wayland {

// First keycode (XKB numbering, evdev + 8) of a typing keymap.
constexpr std::uint32_t kFirstTypingKeycode = 9;
// Characters per typing keymap: keycodes stay below 256, which clients built
// on X11 conventions (XWayland among them) cannot go beyond.
constexpr std::size_t kTypingKeysPerKeymap = 240;

// The keysym that types `codePoint` (Return for a line end, Tab for a tab);
// 0 for one no keysym stands for.
std::uint32_t keysymForCodePoint(char32_t codePoint);

// A keymap that puts keysyms[i] on keycode kFirstTypingKeycode + i.
std::string typingKeymap(const std::vector<std::uint32_t>& keysyms);

// Splits keysyms into runs of at most kTypingKeysPerKeymap distinct ones, in order.
std::vector<std::vector<std::uint32_t>> typingRuns(const std::vector<std::uint32_t>& keysyms);

}  // namespace tavix::platform::wayland
