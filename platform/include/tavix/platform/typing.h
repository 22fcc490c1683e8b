// Text typed as key strokes: the planning every backend shares, free of any
// system call so that it can be checked with tables. A backend turns the plan
// into its own events (XTest key codes, SendInput records).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::platform::typing {

// One thing typed: a character, or a key that stands for one (a line end is
// Return, a tab is Tab).
struct Unit {
    char32_t character = 0;
    std::uint8_t virtualKey = 0;  // 0x0D Return, 0x09 Tab; 0 for a character

    bool operator==(const Unit& other) const
    {
        return character == other.character && virtualKey == other.virtualKey;
    }
};

// The code points of UTF-8 text; nothing for malformed text (overlong forms,
// surrogates, values above U+10FFFF, cut sequences).
std::optional<std::u32string> decodeUtf8(std::string_view text);
// `character` in UTF-8 (a valid code point, as decodeUtf8 gives).
std::string encodeUtf8(char32_t character);

// What is typed for `text`: "\r\n", "\r" and "\n" each become one Return,
// "\t" Tab; other control characters (below U+0020, U+007F) are left out,
// since no key types them.
std::vector<Unit> units(std::u32string_view text);

// The X keysym of a unit: Latin-1 characters are their own keysym, others
// U+0100 and above are 0x01000000 plus the code point; Return and Tab their
// function keysyms.
unsigned long keysymFor(const Unit& unit);

// Where the keyboard map holds a keysym: the key and the modifier mask (X
// modifier bits) held while it is pressed.
struct KeyPosition {
    unsigned int keycode = 0;
    unsigned int modifiers = 0;

    bool operator==(const KeyPosition& other) const
    {
        return keycode == other.keycode && modifiers == other.modifiers;
    }
};
using KeymapLookup = std::function<std::optional<KeyPosition>(unsigned long keysym)>;

// One step of typing with a keyboard map that may lack characters.
struct Step {
    enum Kind {
        Strike,   // press and release `key` with its modifiers held
        Bind,     // give spare key `key.keycode` the keysym `keysym`
        Settle,   // let clients take the strikes so far before keys are bound anew
        Restore,  // give every spare key bound so far its own keysyms back
        Missing,  // `keysym` cannot be typed: not in the map and no spare key
    };
    Kind kind = Strike;
    KeyPosition key;
    unsigned long keysym = 0;

    bool operator==(const Step& other) const
    {
        return kind == other.kind && key == other.key && keysym == other.keysym;
    }
};

// The steps that type `units`: keysyms the map has are struck where they are;
// the others are bound to the spare keys in batches, each batch's binds
// before its strikes, as many characters per batch as there are spare keys.
// Before a batch rebinds keys of an earlier one, and before the final
// Restore, comes a Settle: clients read the map when they handle a key, so a
// key must keep its keysym until they have.
std::vector<Step> plan(const std::vector<Unit>& units, const KeymapLookup& lookup,
                       const std::vector<unsigned int>& spareKeycodes);

// Whether typing was asked to stop (`stop` may be null: never).
inline bool stopped(const std::atomic<bool>* stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// Sleeps `ms` milliseconds, cut short within a few once typing is stopped:
// the pause between characters must not hold a stop off.
void pauseUnlessStopped(int ms, const std::atomic<bool>* stop);

}  // namespace tavix::platform::typing
