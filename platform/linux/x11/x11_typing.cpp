#include "x11_typing.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <bitset>
#include <chrono>
#include <thread>
#include <unordered_map>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "tavix/platform/log.h"

namespace tavix::platform::x11 {

namespace {

using typing::KeyPosition;
using typing::Step;

// A client reads the whole keyboard map anew when it handles the notice of
// a change, so a key it has not handled yet is translated with whatever the
// map holds by then: bound keys keep their keysyms this long after the last
// strike that used them (60 ms lost characters on a loaded machine, 150 ms
// in a client built with AddressSanitizer).
constexpr auto kSettleTime = std::chrono::milliseconds(300);

int bitCount(unsigned int mask)
{
    return int(std::bitset<16>(mask).count());
}

// The keyboard as it is now: where each keysym lies in the current group,
// the keys that press each usable modifier, and the spare key codes.
class Keyboard {
public:
    explicit Keyboard(Display* display) : display_(display)
    {
        XDisplayKeycodes(display, &minKeycode_, &maxKeycode_);
        readModifiers();
        readCoreMap();
        readLevels();
    }
    ~Keyboard()
    {
        if (coreMap_)
            XFree(coreMap_);
    }
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    std::optional<KeyPosition> find(unsigned long keysym) const
    {
        const auto found = positions_.find(keysym);
        if (found == positions_.end())
            return std::nullopt;
        return found->second;
    }
    const std::vector<unsigned int>& spareKeycodes() const { return spare_; }
    // The key that sets modifier bit `bit`, or 0.
    unsigned int modifierKey(int bit) const { return modifierKeys_[std::size_t(bit)]; }
    const std::vector<unsigned int>& allModifierKeys() const { return everyModifierKey_; }

    // Binds `keysym` to spare key `keycode` (both levels, so that no
    // modifier changes it).
    void bind(unsigned int keycode, unsigned long keysym)
    {
        std::vector<KeySym> syms(std::size_t(perKeycode_), NoSymbol);
        syms[0] = keysym;
        if (perKeycode_ > 1)
            syms[1] = keysym;
        XChangeKeyboardMapping(display_, int(keycode), perKeycode_, syms.data(), 1);
        bound_.push_back(keycode);
    }
    bool anyBound() const { return !bound_.empty(); }
    // Gives every key bound so far its own keysyms back.
    void restore()
    {
        std::sort(bound_.begin(), bound_.end());
        bound_.erase(std::unique(bound_.begin(), bound_.end()), bound_.end());
        for (const unsigned int keycode : bound_) {
            KeySym* own =
                coreMap_ + std::size_t(keycode - unsigned(minKeycode_)) * std::size_t(perKeycode_);
            XChangeKeyboardMapping(display_, int(keycode), perKeycode_, own, 1);
        }
        bound_.clear();
    }

private:
    void readModifiers()
    {
        XModifierKeymap* map = XGetModifierMapping(display_);
        if (!map)
            return;
        for (int bit = 0; bit < 8; ++bit)
            for (int k = 0; k < map->max_keypermod; ++k) {
                const KeyCode keycode = map->modifiermap[bit * map->max_keypermod + k];
                if (!keycode)
                    continue;
                everyModifierKey_.push_back(keycode);
                const KeySym sym = XkbKeycodeToKeysym(display_, keycode, 0, 0);
                // Shift from a Shift key; the third level from its own key
                // (ISO_Level3_Shift), never from Mode_switch, which changes group.
                if (bit == ShiftMapIndex && !modifierKeys_[0]
                    && (sym == XK_Shift_L || sym == XK_Shift_R))
                    modifierKeys_[0] = keycode;
                if (bit > LockMapIndex && sym == XK_ISO_Level3_Shift
                    && !modifierKeys_[std::size_t(bit)])
                    modifierKeys_[std::size_t(bit)] = keycode;
            }
        XFreeModifiermap(map);
        for (int bit = 0; bit < 8; ++bit)
            if (modifierKeys_[std::size_t(bit)])
                usable_ |= 1u << bit;
    }

    void readCoreMap()
    {
        const int count = maxKeycode_ - minKeycode_ + 1;
        coreMap_ = XGetKeyboardMapping(display_, KeyCode(minKeycode_), count, &perKeycode_);
        if (!coreMap_)
            return;
        // Spare: no keysym at all, and no modifier. Key codes above 247 are
        // beyond what some clients' maps hold; the highest ones first, where
        // keyboards have no keys.
        for (int keycode = std::min(maxKeycode_, 247); keycode >= minKeycode_; --keycode) {
            const KeySym* syms =
                coreMap_ + std::size_t(keycode - minKeycode_) * std::size_t(perKeycode_);
            if (std::all_of(syms, syms + perKeycode_, [](KeySym s) { return s == NoSymbol; })
                && std::find(everyModifierKey_.begin(), everyModifierKey_.end(), unsigned(keycode))
                    == everyModifierKey_.end())
                spare_.push_back(unsigned(keycode));
        }
    }

    void readLevels()
    {
        XkbStateRec state{};
        XkbGetState(display_, XkbUseCoreKbd, &state);
        XkbDescPtr xkb = XkbGetMap(display_, XkbAllClientInfoMask, XkbUseCoreKbd);
        if (!xkb)
            return;
        for (int keycode = xkb->min_key_code; keycode <= xkb->max_key_code; ++keycode) {
            const int groups = XkbKeyNumGroups(xkb, keycode);
            if (groups == 0)
                continue;
            const int group = state.group < groups ? state.group : 0;
            const XkbKeyTypePtr type = XkbKeyKeyType(xkb, keycode, group);
            for (int level = 0; level < type->num_levels; ++level) {
                const KeySym sym = XkbKeySymEntry(xkb, keycode, level, group);
                if (sym == NoSymbol)
                    continue;
                std::optional<unsigned int> mods;
                if (level == 0)
                    mods = 0;
                for (int e = 0; e < type->map_count; ++e) {
                    const XkbKTMapEntryRec& entry = type->map[e];
                    if (!entry.active || entry.level != level)
                        continue;
                    const unsigned int mask = entry.mods.mask;
                    if ((mask & ~usable_) == 0 && (!mods || bitCount(mask) < bitCount(*mods)))
                        mods = mask;
                }
                if (!mods)
                    continue;
                const KeyPosition position{unsigned(keycode), *mods};
                const auto found = positions_.find(sym);
                // Fewest modifiers first, then the lowest key code.
                if (found == positions_.end()
                    || bitCount(position.modifiers) < bitCount(found->second.modifiers))
                    positions_[sym] = position;
            }
        }
        XkbFreeKeyboard(xkb, 0, True);
    }

    Display* display_;
    int minKeycode_ = 8, maxKeycode_ = 255;
    int perKeycode_ = 0;
    KeySym* coreMap_ = nullptr;
    unsigned int usable_ = 0;
    std::array<unsigned int, 8> modifierKeys_{};
    std::vector<unsigned int> everyModifierKey_;
    std::vector<unsigned int> spare_;
    std::unordered_map<unsigned long, KeyPosition> positions_;
    std::vector<unsigned int> bound_;
};

void key(Display* display, unsigned int keycode, bool down)
{
    XTestFakeKeyEvent(display, keycode, down ? True : False, CurrentTime);
}

// Modifier keys the user (or a script) holds, and a locked Caps Lock, would
// change what the strikes type: lifted for the while and put back after.
class LiftedModifiers {
public:
    LiftedModifiers(Display* display, const Keyboard& keyboard) : display_(display)
    {
        char keys[32] = {};
        XQueryKeymap(display, keys);
        for (const unsigned int keycode : keyboard.allModifierKeys())
            if (keys[keycode / 8] & (1 << (keycode % 8))
                && std::find(held_.begin(), held_.end(), keycode) == held_.end())
                held_.push_back(keycode);
        for (const unsigned int keycode : held_)
            key(display, keycode, false);
        XkbStateRec state{};
        XkbGetState(display, XkbUseCoreKbd, &state);
        locked_ = state.locked_mods & LockMask;
        if (locked_)
            XkbLockModifiers(display, XkbUseCoreKbd, LockMask, 0);
    }
    ~LiftedModifiers()
    {
        if (locked_)
            XkbLockModifiers(display_, XkbUseCoreKbd, LockMask, LockMask);
        for (const unsigned int keycode : held_)
            key(display_, keycode, true);
        XSync(display_, False);
    }
    LiftedModifiers(const LiftedModifiers&) = delete;
    LiftedModifiers& operator=(const LiftedModifiers&) = delete;

private:
    Display* display_;
    std::vector<unsigned int> held_;
    unsigned int locked_ = 0;
};

void strike(Display* display, const Keyboard& keyboard, const KeyPosition& position)
{
    std::vector<unsigned int> modifiers;
    for (int bit = 0; bit < 8; ++bit)
        if (position.modifiers & (1u << bit))
            modifiers.push_back(keyboard.modifierKey(bit));
    for (const unsigned int modifier : modifiers)
        key(display, modifier, true);
    key(display, position.keycode, true);
    key(display, position.keycode, false);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
        key(display, *it, false);
}

}  // namespace

int typeUnits(Connection& connection, const std::vector<typing::Unit>& units, int delayMs,
              const std::atomic<bool>* stop)
{
    using Clock = std::chrono::steady_clock;
    std::lock_guard<std::mutex> guard(connection.lock());
    Display* display = connection.display();
    Keyboard keyboard(display);
    const std::vector<Step> steps = typing::plan(
        units, [&](unsigned long keysym) { return keyboard.find(keysym); },
        keyboard.spareKeycodes());

    int typed = 0;
    int missing = 0;
    bool interrupted = false;
    // Strikes that clients may not have read yet with the keys bound now.
    std::optional<Clock::time_point> unsettledStrike;
    {
        const LiftedModifiers lifted(display, keyboard);
        for (const Step& step : steps) {
            // A stop is taken before anything new is typed or bound, never
            // between a settle and the restore that needs it.
            if ((step.kind == Step::Strike || step.kind == Step::Bind) && typing::stopped(stop)) {
                interrupted = true;
                break;
            }
            switch (step.kind) {
            case Step::Strike:
                strike(display, keyboard, step.key);
                ++typed;
                if (keyboard.anyBound())
                    unsettledStrike = Clock::now();
                if (delayMs > 0) {
                    XSync(display, False);
                    typing::pauseUnlessStopped(delayMs, stop);
                }
                break;
            case Step::Bind: keyboard.bind(step.key.keycode, step.keysym); break;
            case Step::Settle:
                XSync(display, False);
                std::this_thread::sleep_for(kSettleTime);
                unsettledStrike.reset();
                break;
            case Step::Restore: keyboard.restore(); break;
            case Step::Missing: ++missing; break;
            }
        }
        if (interrupted && keyboard.anyBound()) {
            // Typed characters still on bound keys keep them until read.
            XSync(display, False);
            if (unsettledStrike)
                std::this_thread::sleep_until(*unsettledStrike + kSettleTime);
            keyboard.restore();
        }
        XSync(display, False);
    }
    if (missing > 0)
        logLine("typeText: " + std::to_string(missing)
                + " characters not typed: the keyboard has no spare key to bind them to");
    return typed;
}

}  // namespace tavix::platform::x11
