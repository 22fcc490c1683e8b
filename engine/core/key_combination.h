// Key combinations written as text ("ctrl+shift+s") and the virtual keys they
// press, in order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::core {

struct KeyCombination {
    std::vector<int> keys;           // virtual-key codes, in pressing order
    std::string error;               // why the text names no combination; empty when it does
};

// Names are case-insensitive and joined by "+", spaces around them ignored:
// ctrl, shift, alt, super (or win), a–z, 0–9, f1–f24, enter, esc, tab, space,
// backspace, delete, home, end, pageup, pagedown, left, up, right, down,
// insert. A name given twice, an empty name or an unknown one makes the whole
// text fail.
KeyCombination parseKeyCombination(std::string_view text);

// The virtual key of one name, or nothing.
std::optional<std::uint8_t> virtualKeyNamed(std::string_view name);

}  // namespace tavix::core
