#include "typing.h"

#include <QtGlobal>
#include <atomic>
#include <climits>
#include <string_view>

#include "key_combination.h"
#include "tavix/platform/backends.h"

namespace tavix::core {

namespace {

constexpr int kWheelNotch = 120;
// mouse_event's wheel data is one 32-bit value of notches times 120.
constexpr int kMostSteps = INT_MAX / kWheelNotch;

std::atomic<bool> typingInterrupted{false};

}  // namespace

bool typeText(const QByteArray& text, int delayMs)
{
    namespace typing = platform::typing;
    const std::optional<std::u32string> decoded =
        typing::decodeUtf8(std::string_view(text.constData(), std::size_t(text.size())));
    if (!decoded) {
        qWarning("typeText: the text is not valid UTF-8; nothing typed");
        return false;
    }
    const std::vector<typing::Unit> units = typing::units(*decoded);
    if (units.empty())
        return true;
    if (typingInterrupted.load()) {
        qWarning("typeText: typing is interrupted (the run is stopping); nothing typed");
        return false;
    }
    const int typed = platform::input().typeText(units, qMax(0, delayMs), &typingInterrupted);
    if (typed < 0) {
        qWarning("typeText: this input backend cannot type text; nothing typed");
        return false;
    }
    if (std::size_t(typed) != units.size() && typingInterrupted.load()) {
        qWarning("typeText: interrupted after %d of %d characters", typed, int(units.size()));
        return false;
    }
    if (std::size_t(typed) != units.size()) {
        qWarning("typeText: typed %d of %d characters", typed, int(units.size()));
        return false;
    }
    return true;
}

void interruptTyping(bool on)
{
    typingInterrupted.store(on);
}

bool hotkey(const QByteArray& combination)
{
    const KeyCombination keys = parseKeyCombination(
        std::string_view(combination.constData(), std::size_t(combination.size())));
    if (!keys.error.empty()) {
        qWarning("hotkey \"%s\": %s; nothing pressed", combination.constData(), keys.error.c_str());
        return false;
    }
    platform::InputBackend& input = platform::input();
    for (const int vk : keys.keys)
        input.keybdEvent(std::uint8_t(vk), 0, 0, 0);
    for (auto it = keys.keys.rbegin(); it != keys.keys.rend(); ++it)
        input.keybdEvent(std::uint8_t(*it), 0, platform::key::kKeyUp, 0);
    return true;
}

void wheelHere(int steps)
{
    if (steps == 0)
        return;
    const int clamped = qBound(-kMostSteps, steps, kMostSteps);
    platform::input().mouseEvent(platform::mouse::kWheel, 0, 0,
                                 std::uint32_t(std::int32_t(clamped * kWheelNotch)), 0);
}

void wheelAt(int steps, int x, int y)
{
    platform::input().setCursorPos(x, y);
    wheelHere(steps);
}

}  // namespace tavix::core
