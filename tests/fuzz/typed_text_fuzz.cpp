// Text typed as key strokes: UTF-8 decoded (malformed text refused), split into
// what is typed, and planned against a keyboard map that lacks some characters
// and a few spare keys. Every character is struck once or reported missing,
// and spare keys get their own keysyms back at the end.
#include <algorithm>
#include <string>

#include "fuzz_support.h"
#include "tavix/platform/typing.h"

using namespace tavix::platform::typing;

namespace {

std::string utf8(const std::u32string& text)
{
    std::string out;
    for (const char32_t c : text)
        out += tavix::platform::typing::encodeUtf8(c);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tavix::fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tavix::fuzz::Input in(data, size);
    const uint8_t keymap = in.byte();  // which keysyms the map has
    const unsigned spareCount = in.byte() % 5;
    const QByteArray rest = in.rest();
    const std::string_view text(rest.constData(), std::size_t(rest.size()));
    const std::optional<std::u32string> decoded = decodeUtf8(text);
    if (!decoded)
        return 0;
    FUZZ_CHECK(utf8(*decoded) == text);  // well-formed text decodes exactly
    const std::vector<Unit> typed = units(*decoded);
    for (const Unit& unit : typed) {
        if (unit.virtualKey != 0)
            FUZZ_CHECK(unit.virtualKey == 0x0D || unit.virtualKey == 0x09);
        else
            FUZZ_CHECK(unit.character >= 0x20 && unit.character != 0x7F);
    }
    const KeymapLookup lookup = [keymap](unsigned long keysym) -> std::optional<KeyPosition> {
        if ((keysym * 2654435761u >> 8) % 256 >= keymap)
            return std::nullopt;
        return KeyPosition{unsigned(8 + keysym % 200), unsigned(keysym % 3)};
    };
    std::vector<unsigned int> spare;
    for (unsigned i = 0; i < spareCount; ++i)
        spare.push_back(250 + i);
    const std::vector<Step> steps = plan(typed, lookup, spare);
    std::size_t strikes = 0, missing = 0, binds = 0;
    for (const Step& step : steps) {
        strikes += step.kind == Step::Strike;
        missing += step.kind == Step::Missing;
        if (step.kind == Step::Bind) {
            ++binds;
            FUZZ_CHECK(std::find(spare.begin(), spare.end(), step.key.keycode) != spare.end());
        }
    }
    FUZZ_CHECK(strikes + missing == typed.size());
    FUZZ_CHECK(missing == 0 || spare.empty());
    if (binds > 0)
        FUZZ_CHECK(steps.back().kind == Step::Restore);
    return 0;
}
