#include "x11_typing.h"

#include <algorithm>
#include <atomic>
#include <bitset>
#include <chrono>
#include <map>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "tavix/platform/log.h"
#include "x11_bound_keys.h"

namespace tavix::platform::x11 {

namespace {

using typing::KeyPosition;
using typing::Step;

// A client reads the whole keyboard map anew when it handles the notice of
// a change, so a key it has not handled yet is translated with whatever the
// map holds by then: when a text needs more keysyms than there are spare
// keys, a spare key keeps its keysym this long after the last strike that
// used it before it is bound anew (60 ms lost characters on a loaded
// machine, 150 ms in a client built with AddressSanitizer). After the last
// strikes the keys linger longer (x11_bound_keys.h).
constexpr auto kSettleTime = std::chrono::milliseconds(300);

int bitCount(unsigned int mask)
{
    return int(std::bitset<16>(mask).count());
}

// Calls `send(first, count)` for each run of neighbouring key codes in
// `keys` (sorted by key code). Every change of the keyboard map makes each
// client read the whole map anew, and a slow client that is still at it when
// the keys arrive loses them: neighbouring keys change in one request.
template <typename Keys, typename Send>
void forEachRun(const Keys& keys, Send send)
{
    std::size_t first = 0;
    for (std::size_t k = 1; k <= keys.size(); ++k)
        if (k == keys.size() || keys[k].first != keys[k - 1].first + 1) {
            send(first, k - first);
            first = k;
        }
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
    // modifier changes it), sent with the next sendBindings().
    void bind(unsigned int keycode, unsigned long keysym)
    {
        pending_.emplace_back(keycode, keysym);
        bound_[keycode] = keysym;
    }
    // Sends the bindings made since the last call.
    void sendBindings()
    {
        if (pending_.empty())
            return;
        std::sort(pending_.begin(), pending_.end());
        forEachRun(pending_, [&](std::size_t first, std::size_t count) {
            std::vector<KeySym> syms(count * std::size_t(perKeycode_), NoSymbol);
            for (std::size_t k = 0; k < count; ++k) {
                KeySym* key = syms.data() + k * std::size_t(perKeycode_);
                key[0] = pending_[first + k].second;
                if (perKeycode_ > 1)
                    key[1] = pending_[first + k].second;
            }
            XChangeKeyboardMapping(display_, int(pending_[first].first), perKeycode_, syms.data(),
                                   int(count));
        });
        pending_.clear();
    }
    // The keys bound so far, with their own keysyms to give back.
    std::vector<BoundKey> takeBound()
    {
        std::vector<BoundKey> keys;
        for (const auto& [keycode, keysym] : bound_) {
            const KeySym* own =
                coreMap_ + std::size_t(keycode - unsigned(minKeycode_)) * std::size_t(perKeycode_);
            keys.push_back({keycode, keysym, {own, own + perKeycode_}});
        }
        bound_.clear();
        return keys;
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
    std::map<unsigned int, unsigned long> bound_;
    std::vector<std::pair<unsigned int, unsigned long>> pending_;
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

std::vector<Step> planFor(const std::vector<typing::Unit>& units, const Keyboard& keyboard)
{
    return typing::plan(
        units, [&](unsigned long keysym) { return keyboard.find(keysym); },
        keyboard.spareKeycodes());
}

// Whether the spare keys hold every keysym the text lacks at once.
bool fitsAtOnce(const std::vector<Step>& steps)
{
    int settles = 0;
    for (const Step& step : steps) {
        if (step.kind == Step::Missing)
            return false;
        settles += step.kind == Step::Settle;
    }
    return settles <= 1;
}

}  // namespace

int typeUnits(Connection& connection, const std::vector<typing::Unit>& units, int delayMs,
              const std::atomic<bool>* stop)
{
    std::lock_guard<std::mutex> guard(connection.lock());
    Display* display = connection.display();
    // Keys an earlier typing left bound are read as part of the keyboard,
    // so that their characters are typed again without a change of the map;
    // they are given back first when the text needs their room.
    BoundKeys& lingering = BoundKeys::of(connection);
    std::optional<Keyboard> reading(std::in_place, display);
    std::vector<Step> steps = planFor(units, *reading);
    if (!fitsAtOnce(steps) && lingering.holding()) {
        lingering.giveBackNow();
        reading.emplace(display);
        steps = planFor(units, *reading);
    }
    Keyboard& keyboard = *reading;

    int typed = 0;
    int missing = 0;
    {
        const LiftedModifiers lifted(display, keyboard);
        bool interrupted = false;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& step = steps[i];
            // A stop is taken before anything new is typed or bound.
            if ((step.kind == Step::Strike || step.kind == Step::Bind) && typing::stopped(stop)) {
                interrupted = true;
                break;
            }
            if (step.kind != Step::Bind)
                keyboard.sendBindings();
            // Before the last strikes' keys are given back the wait is theirs
            // (x11_bound_keys.h); before keys are bound anew it is this one.
            const bool lastSettle = step.kind == Step::Settle && i + 1 < steps.size()
                && steps[i + 1].kind == Step::Restore;
            switch (step.kind) {
            case Step::Strike:
                strike(display, keyboard, step.key);
                ++typed;
                if (delayMs > 0) {
                    XSync(display, False);
                    typing::pauseUnlessStopped(delayMs, stop);
                }
                break;
            case Step::Bind: keyboard.bind(step.key.keycode, step.keysym); break;
            case Step::Settle:
                XSync(display, False);
                // A stop may cut it short: the keys then linger for their
                // readers, bound as they are.
                if (!lastSettle)
                    typing::pauseUnlessStopped(int(kSettleTime.count()), stop);
                break;
            case Step::Restore: lingering.hold(keyboard.takeBound()); break;
            case Step::Missing: ++missing; break;
            }
        }
        // Stopped part way: the keys bound so far linger as after a whole
        // text, so that the characters already struck on them still arrive.
        if (interrupted)
            lingering.hold(keyboard.takeBound());
        XSync(display, False);
    }
    if (missing > 0)
        logLine("typeText: " + std::to_string(missing)
                + " characters not typed: the keyboard has no spare key to bind them to");
    return typed;
}

}  // namespace tavix::platform::x11
