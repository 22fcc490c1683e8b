#include "win_input.h"

#include <algorithm>
#include <atomic>

#include "../common/native.h"
#include "tavix/platform/conversions.h"
#include "tavix/platform/log.h"
#include "win_backend.h"

namespace tavix::platform::windows {

namespace {

// Injection into a window of higher privilege fails without a word, as the
// engine's callers expect; the first refusal is still worth one log line.
void send(INPUT input)
{
    if (SendInput(1, &input, sizeof input) == 1)
        return;
    static std::atomic<bool> told{false};
    if (!told.exchange(true))
        logLine("SendInput refused an event: " + errorText(GetLastError()));
}

}  // namespace

INPUT mouseInput(std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::uint32_t data,
                 std::uintptr_t extraInfo)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.mouseData = data;
    input.mi.dwFlags = flags;
    input.mi.time = 0;
    input.mi.dwExtraInfo = ULONG_PTR(extraInfo);
    return input;
}

INPUT keyboardInput(std::uint8_t virtualKey, std::uint8_t scan, std::uint32_t flags,
                    std::uintptr_t extraInfo)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = scan;
    // The extended flag follows the key, not the caller: the engine presses
    // every key with it and releases without it, which on Windows would press
    // the right-hand Shift, Ctrl or Alt and release the left one, leaving the
    // modifier held.
    input.ki.dwFlags = (flags & ~DWORD(KEYEVENTF_EXTENDEDKEY))
        | (convert::isExtendedKey(virtualKey) ? DWORD(KEYEVENTF_EXTENDEDKEY) : 0);
    input.ki.time = 0;
    input.ki.dwExtraInfo = ULONG_PTR(extraInfo);
    return input;
}

void Input::setCursorPos(int x, int y)
{
    SetCursorPos(x, y);
}

void Input::mouseEvent(std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::uint32_t data,
                       std::uintptr_t extraInfo)
{
    send(mouseInput(flags, dx, dy, data, extraInfo));
}

void Input::keybdEvent(std::uint8_t virtualKey, std::uint8_t scan, std::uint32_t flags,
                       std::uintptr_t extraInfo)
{
    send(keyboardInput(virtualKey, scan, flags, extraInfo));
}

std::vector<INPUT> typingInputs(const std::vector<typing::Unit>& units)
{
    std::vector<INPUT> inputs;
    inputs.reserve(units.size() * 2);
    auto add = [&](WORD vk, WORD scan, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.wScan = scan;
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    for (const typing::Unit& unit : units) {
        if (unit.virtualKey) {
            add(unit.virtualKey, 0, 0);
            add(unit.virtualKey, 0, KEYEVENTF_KEYUP);
            continue;
        }
        WORD code[2];
        int count = 1;
        if (unit.character >= 0x10000) {
            const char32_t value = unit.character - 0x10000;
            code[0] = WORD(0xD800 + (value >> 10));
            code[1] = WORD(0xDC00 + (value & 0x3FF));
            count = 2;
        } else {
            code[0] = WORD(unit.character);
        }
        for (int i = 0; i < count; ++i)
            add(0, code[i], KEYEVENTF_UNICODE);
        for (int i = 0; i < count; ++i)
            add(0, code[i], KEYEVENTF_UNICODE | KEYEVENTF_KEYUP);
    }
    return inputs;
}

namespace {

// Modifier keys held down (by the user or an earlier call) would turn typed
// characters into shortcuts: lifted for the while and pressed again after.
// Each as its left and right keys and the key that stands for either (Wine
// reports an injected Shift under the latter alone).
struct Modifier {
    WORD either, left, right;
};
constexpr Modifier kModifiers[] = {
    {VK_SHIFT, VK_LSHIFT, VK_RSHIFT},
    {VK_CONTROL, VK_LCONTROL, VK_RCONTROL},
    {VK_MENU, VK_LMENU, VK_RMENU},
    {0, VK_LWIN, VK_RWIN},
};

bool down(WORD vk)
{
    return vk && GetAsyncKeyState(vk) < 0;
}

std::vector<WORD> heldModifiers()
{
    std::vector<WORD> held;
    for (const Modifier& m : kModifiers) {
        if (down(m.left))
            held.push_back(m.left);
        if (down(m.right))
            held.push_back(m.right);
        if (!down(m.left) && !down(m.right) && down(m.either))
            held.push_back(m.either);
    }
    return held;
}

void sendModifiers(const std::vector<WORD>& keys, bool down)
{
    for (const WORD vk : keys)
        send(keyboardInput(std::uint8_t(vk), 0, down ? 0 : key::kKeyUp, 0));
}

// Sends `inputs` as few calls as possible; how many records went through.
std::size_t sendAll(const INPUT* inputs, std::size_t count)
{
    std::size_t sent = 0;
    while (sent < count) {
        const UINT chunk = UINT(std::min<std::size_t>(count - sent, 1024));
        const UINT taken = SendInput(chunk, const_cast<INPUT*>(inputs + sent), sizeof(INPUT));
        if (taken == 0) {
            logLine("SendInput refused typed text: " + errorText(GetLastError()));
            break;
        }
        sent += taken;
    }
    return sent;
}

}  // namespace

int Input::typeText(const std::vector<typing::Unit>& units, int delayMs,
                    const std::atomic<bool>* stop)
{
    // Units go in batches, so that a stop is seen between two of them; the
    // batch is small enough to end a stop quickly, large enough to keep
    // SendInput calls few.
    constexpr std::size_t kBatchUnits = 64;
    const std::vector<WORD> held = heldModifiers();
    sendModifiers(held, false);
    int typed = 0;
    const std::size_t batch = delayMs > 0 ? 1 : kBatchUnits;
    for (std::size_t first = 0; first < units.size() && !typing::stopped(stop); first += batch) {
        const std::vector<typing::Unit> part(
            units.begin() + std::ptrdiff_t(first),
            units.begin() + std::ptrdiff_t(std::min(units.size(), first + batch)));
        // A refusal part way counts the units sent whole.
        const std::vector<INPUT> inputs = typingInputs(part);
        std::size_t sent = sendAll(inputs.data(), inputs.size());
        bool whole = true;
        for (const typing::Unit& unit : part) {
            const std::size_t records = unit.virtualKey || unit.character < 0x10000 ? 2 : 4;
            if (sent < records) {
                whole = false;
                break;
            }
            sent -= records;
            ++typed;
        }
        if (!whole)
            break;
        if (delayMs > 0)
            typing::pauseUnlessStopped(delayMs, stop);
    }
    sendModifiers(held, true);
    return typed;
}

std::uintptr_t Input::messageExtraInfo()
{
    return std::uintptr_t(GetMessageExtraInfo());
}

}  // namespace tavix::platform::windows

namespace tavix::platform::native {

std::unique_ptr<InputBackend> createInput()
{
    return std::make_unique<windows::Input>();
}

}  // namespace tavix::platform::native
