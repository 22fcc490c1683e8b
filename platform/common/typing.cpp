#include "tavix/platform/typing.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

namespace tavix::platform::typing {

namespace {

constexpr unsigned long kReturnKeysym = 0xFF0D;
constexpr unsigned long kTabKeysym = 0xFF09;
constexpr unsigned long kUnicodeKeysymBase = 0x01000000;

bool isLatin1Keysym(char32_t c)
{
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF);
}

}  // namespace

std::string encodeUtf8(char32_t character)
{
    std::string bytes;
    if (character < 0x80) {
        bytes += char(character);
    } else if (character < 0x800) {
        bytes += char(0xC0 | (character >> 6));
        bytes += char(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        bytes += char(0xE0 | (character >> 12));
        bytes += char(0x80 | ((character >> 6) & 0x3F));
        bytes += char(0x80 | (character & 0x3F));
    } else {
        bytes += char(0xF0 | (character >> 18));
        bytes += char(0x80 | ((character >> 12) & 0x3F));
        bytes += char(0x80 | ((character >> 6) & 0x3F));
        bytes += char(0x80 | (character & 0x3F));
    }
    return bytes;
}

std::optional<std::u32string> decodeUtf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t c = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            c = lead & 0x1F;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            c = lead & 0x0F;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            c = lead & 0x07;
            least = 0x10000;
        } else {
            return std::nullopt;
        }
        if (text.size() - i < std::size_t(length))
            return std::nullopt;
        for (int k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        out.push_back(c);
        i += std::size_t(length);
    }
    return out;
}

std::vector<Unit> units(std::u32string_view text)
{
    std::vector<Unit> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\r') {
            if (i + 1 < text.size() && text[i + 1] == U'\n')
                ++i;
            out.push_back({U'\n', 0x0D});
        } else if (c == U'\n') {
            out.push_back({U'\n', 0x0D});
        } else if (c == U'\t') {
            out.push_back({U'\t', 0x09});
        } else if (c < 0x20 || c == 0x7F) {
            continue;
        } else {
            out.push_back({c, 0});
        }
    }
    return out;
}

unsigned long keysymFor(const Unit& unit)
{
    if (unit.virtualKey == 0x0D)
        return kReturnKeysym;
    if (unit.virtualKey == 0x09)
        return kTabKeysym;
    if (isLatin1Keysym(unit.character))
        return unit.character;
    return kUnicodeKeysymBase + unit.character;
}

std::vector<Step> plan(const std::vector<Unit>& units, const KeymapLookup& lookup,
                       const std::vector<unsigned int>& spareKeycodes)
{
    std::vector<Step> steps;
    steps.reserve(units.size() + 8);
    bool boundBefore = false;
    std::size_t i = 0;
    while (i < units.size()) {
        // One batch: as many units as the spare keys cover.
        std::map<unsigned long, unsigned int> bound;
        std::vector<Step> strikes;
        std::size_t j = i;
        for (; j < units.size(); ++j) {
            const unsigned long keysym = keysymFor(units[j]);
            if (const std::optional<KeyPosition> position = lookup(keysym)) {
                strikes.push_back({Step::Strike, *position, keysym});
                continue;
            }
            const auto found = bound.find(keysym);
            if (found != bound.end()) {
                strikes.push_back({Step::Strike, {found->second, 0}, keysym});
                continue;
            }
            if (spareKeycodes.empty()) {
                strikes.push_back({Step::Missing, {}, keysym});
                continue;
            }
            if (bound.size() == spareKeycodes.size())
                break;
            const unsigned int keycode = spareKeycodes[bound.size()];
            bound.emplace(keysym, keycode);
            strikes.push_back({Step::Strike, {keycode, 0}, keysym});
        }
        if (!bound.empty()) {
            if (boundBefore)
                steps.push_back({Step::Settle, {}, 0});
            // In key order, so that a backend can bind neighbouring keys at once.
            std::map<unsigned int, unsigned long> byKey;
            for (const auto& [keysym, keycode] : bound)
                byKey.emplace(keycode, keysym);
            for (const auto& [keycode, keysym] : byKey)
                steps.push_back({Step::Bind, {keycode, 0}, keysym});
            boundBefore = true;
        }
        steps.insert(steps.end(), strikes.begin(), strikes.end());
        i = j;
    }
    if (boundBefore) {
        steps.push_back({Step::Settle, {}, 0});
        steps.push_back({Step::Restore, {}, 0});
    }
    return steps;
}

void pauseUnlessStopped(int ms, const std::atomic<bool>* stop)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kSliceMs = 5;
    const auto end = Clock::now() + std::chrono::milliseconds(std::max(ms, 0));
    while (!stopped(stop)) {
        const auto left = end - Clock::now();
        if (left <= Clock::duration::zero())
            return;
        std::this_thread::sleep_for(
            std::min<Clock::duration>(left, std::chrono::milliseconds(kSliceMs)));
    }
}

}  // namespace tavix::platform::typing
