// The typing plan: texts into units, units into keysyms, and the steps for a
// keyboard map that has some characters and lacks others.
#include <gtest/gtest.h>

#include <map>

#include "tavix/platform/typing.h"

namespace tavix::platform::typing {
namespace {

TEST(TypingText, Utf8DecodesOrRefusesTheWholeText)
{
    struct Case {
        std::string bytes;
        std::optional<std::u32string> code;
    };
    const Case cases[] = {
        {"", U""},
        {"Hi!", U"Hi!"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         U"Grüße"},
        {"\xE4\xBD\xA0\xE5\xA5\xBD", U"你好"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xC0\xAF", std::nullopt},          // overlong "/"
        {"\xED\xA0\x80", std::nullopt},      // a surrogate
        {"\xF4\x90\x80\x80", std::nullopt},  // above U+10FFFF
        {"ab\xE4\xBD", std::nullopt},        // cut at the end
        {"\xFF", std::nullopt},
        {"a\x80"
         "b",
         std::nullopt},  // a lone continuation byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeUtf8(c.bytes), c.code) << c.bytes;
}

TEST(TypingText, LineEndsAndTabsBecomeKeysOtherControlsAreLeftOut)
{
    const std::vector<Unit> expected = {
        {U'a', 0}, {U'\n', 0x0D}, {U'b', 0}, {U'\n', 0x0D},
        {U'c', 0}, {U'\t', 0x09}, {U'd', 0}, {U'\n', 0x0D},
    };
    EXPECT_EQ(units(U"a\r\nb\r\nc\td\x01\x7F\x1B\n" + std::u32string()), expected);
    EXPECT_EQ(units(U"a\r\nb\r\rc\td\n").size(), 9u) << "a lone CR is a line end too";
}

TEST(TypingText, KeysymsFollowTheXConvention)
{
    struct Case {
        Unit unit;
        unsigned long keysym;
    };
    const Case cases[] = {
        {{U'a', 0}, 0x61},
        {{U'~', 0}, 0x7E},
        {{U'ü', 0}, 0xFC},
        {{U'\u00A0', 0}, 0xA0},
        {{U'€', 0}, 0x010020AC},
        {{U'你', 0}, 0x01004F60},
        {{U'\U0001F600', 0}, 0x0101F600},
        {{U'\n', 0x0D}, 0xFF0D},
        {{U'\t', 0x09}, 0xFF09},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keysymFor(c.unit), c.keysym) << std::hex << c.keysym;
}

// A map with a, b (b shifted) and Return; nothing else.
std::optional<KeyPosition> smallMap(unsigned long keysym)
{
    static const std::map<unsigned long, KeyPosition> keys = {
        {0x61, {38, 0}}, {0x42, {56, 1}}, {0xFF0D, {36, 0}}};
    const auto found = keys.find(keysym);
    if (found == keys.end())
        return std::nullopt;
    return found->second;
}

std::vector<Unit> unitsOf(std::u32string_view text)
{
    return units(text);
}

using S = Step;

TEST(TypingPlan, CharactersOfTheMapAreStruckWhereTheyAre)
{
    const std::vector<Step> expected = {
        {S::Strike, {38, 0}, 0x61}, {S::Strike, {56, 1}, 0x42}, {S::Strike, {36, 0}, 0xFF0D}};
    EXPECT_EQ(plan(unitsOf(U"aB\n"), smallMap, {250, 251}), expected);
    EXPECT_TRUE(plan({}, smallMap, {250}).empty());
}

TEST(TypingPlan, MissingCharactersAreBoundInBatchesAndRestoredAfterASettle)
{
    // Two spare keys, taken in the order given; ü, ß, 你 are missing; ü comes
    // back within the first batch.
    const std::vector<Step> expected = {
        {S::Bind, {250, 0}, 0xDF},
        {S::Bind, {251, 0}, 0xFC},
        {S::Strike, {38, 0}, 0x61},
        {S::Strike, {251, 0}, 0xFC},
        {S::Strike, {250, 0}, 0xDF},
        {S::Strike, {251, 0}, 0xFC},
        {S::Settle, {}, 0},
        {S::Bind, {251, 0}, 0x01004F60},
        {S::Strike, {251, 0}, 0x01004F60},
        {S::Strike, {38, 0}, 0x61},
        {S::Settle, {}, 0},
        {S::Restore, {}, 0},
    };
    EXPECT_EQ(plan(unitsOf(U"aüßü你a"), smallMap, {251, 250}), expected)
        << "binds are listed in key order";
}

TEST(TypingPlan, WithoutSpareKeysMissingCharactersAreNamedAndNothingIsBound)
{
    const std::vector<Step> expected = {
        {S::Strike, {38, 0}, 0x61}, {S::Missing, {}, 0xFC}, {S::Strike, {38, 0}, 0x61}};
    EXPECT_EQ(plan(unitsOf(U"aüa"), smallMap, {}), expected);
}

TEST(TypingPlan, EveryUnitIsStruckOnceWhateverTheSpareKeyCount)
{
    const std::u32string text = U"你好，世界 Grüße 😀\tx\n€";
    for (std::size_t spare = 0; spare < 6; ++spare) {
        std::vector<unsigned int> keys;
        for (std::size_t k = 0; k < spare; ++k)
            keys.push_back(unsigned(200 + k));
        const std::vector<Step> steps = plan(unitsOf(text), smallMap, keys);
        std::size_t struck = 0, bound = 0, settles = 0;
        std::map<unsigned int, unsigned long> binding;
        for (const Step& s : steps) {
            if (s.kind == S::Strike || s.kind == S::Missing)
                ++struck;
            if (s.kind == S::Bind) {
                ++bound;
                binding[s.key.keycode] = s.keysym;
            }
            if (s.kind == S::Settle)
                ++settles;
            // A spare key types what it is bound to at that moment.
            if (s.kind == S::Strike && s.key.keycode >= 200)
                EXPECT_EQ(binding[s.key.keycode], s.keysym);
        }
        EXPECT_EQ(struck, unitsOf(text).size()) << spare;
        EXPECT_EQ(bound > 0, spare > 0);
        if (spare > 0)
            EXPECT_EQ(steps.back().kind, S::Restore);
        EXPECT_LE(settles, bound);
    }
}

}  // namespace
}  // namespace tavix::platform::typing
