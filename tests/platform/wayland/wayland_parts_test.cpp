// The wlroots backend's pure parts: code points to keysyms, the
// typing keymaps (compiled back by xkbcommon, as the compositor does), and
// the stop key's combination as sway writes it, desktop pixels over the
// outputs' layout.
#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon.h>

#include "wayland/desktop_map.h"
#include "wayland/sway_stop_key.h"
#include "wayland/xkb_keymaps.h"

namespace tavix::platform::wayland {
namespace {

TEST(WaylandParts, CodePointsBecomeKeysyms)
{
    EXPECT_EQ(keysymForCodePoint(U'a'), std::uint32_t(XKB_KEY_a));
    EXPECT_EQ(keysymForCodePoint(U'\n'), std::uint32_t(XKB_KEY_Return));
    EXPECT_EQ(keysymForCodePoint(U'\r'), std::uint32_t(XKB_KEY_Return));
    EXPECT_EQ(keysymForCodePoint(U'\t'), std::uint32_t(XKB_KEY_Tab));
    EXPECT_EQ(keysymForCodePoint(U'\u4f60'), 0x1004f60u);
    EXPECT_EQ(keysymForCodePoint(0x07), 0u);  // control characters type nothing
    EXPECT_EQ(keysymForCodePoint(0x7f), 0u);
}

TEST(WaylandParts, TypingKeymapCompilesWithEveryKeysymOnItsKeycode)
{
    const std::vector<std::uint32_t> keysyms = {XKB_KEY_a, XKB_KEY_A, 0x1004f60, XKB_KEY_Return,
                                                0x100263a};
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    ASSERT_NE(context, nullptr);
    const std::string text = typingKeymap(keysyms);
    xkb_keymap* keymap = xkb_keymap_new_from_string(
        context, text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    ASSERT_NE(keymap, nullptr) << text;
    for (std::size_t i = 0; i < keysyms.size(); ++i) {
        const xkb_keysym_t* syms = nullptr;
        ASSERT_EQ(xkb_keymap_key_get_syms_by_level(keymap, kFirstTypingKeycode + i, 0, 0, &syms),
                  1);
        EXPECT_EQ(syms[0], keysyms[i]);
    }
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
}

TEST(WaylandParts, LongTextsSplitIntoRunsThatFitAKeymap)
{
    std::vector<std::uint32_t> text;
    for (std::uint32_t i = 0; i < 600; ++i)
        text.push_back(0x1004e00 + i);
    text.push_back(0x1004e00);  // a repeat within the last run takes no new key
    const auto runs = typingRuns(text);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].size(), kTypingKeysPerKeymap);
    EXPECT_EQ(runs[1].size(), kTypingKeysPerKeymap);
    EXPECT_EQ(runs[2].size(), 600 - 2 * kTypingKeysPerKeymap + 1);
    std::vector<std::uint32_t> joined;
    for (const auto& run : runs)
        joined.insert(joined.end(), run.begin(), run.end());
    EXPECT_EQ(joined, text);
    EXPECT_TRUE(typingRuns({}).empty());
}

TEST(WaylandParts, StopKeyCombinationIsWrittenAsSwayReadsIt)
{
    EXPECT_EQ(swayCombination({modifier::kControl | modifier::kAlt | modifier::kShift, 0x58}),
              "Ctrl+Alt+Shift+x");
    EXPECT_EQ(swayCombination({modifier::kMeta, 0x70}), "Mod4+F1");
    EXPECT_EQ(swayCombination({0, 0x07}), "");  // a code without a key
}

TEST(WaylandParts, DesktopPixelsAreTheOutputsDevicePixels)
{
    struct Case {
        const char* name;
        std::vector<OutputGeometry> outputs;
        int primary;
        double scale;
        std::vector<Rect> places;
        Rect box;
        bool mixed;
    };
    const Case cases[] = {
        {"one unscaled",
         {{{0, 0, 1920, 1080}, 1920, 1080}},
         0,
         1.0,
         {{0, 0, 1920, 1080}},
         {0, 0, 1920, 1080},
         false},
        {"scale 2",
         {{{0, 0, 960, 540}, 1920, 1080}},
         0,
         2.0,
         {{0, 0, 1920, 1080}},
         {0, 0, 960, 540},
         false},
        {"scale 1.5",
         {{{0, 0, 1280, 720}, 1920, 1080}},
         0,
         1.5,
         {{0, 0, 1920, 1080}},
         {0, 0, 1280, 720},
         false},
        {"a quarter turn",
         {{{0, 0, 1080, 1920}, 1920, 1080}},
         0,
         1.0,
         {{0, 0, 1080, 1920}},
         {0, 0, 1080, 1920},
         false},
        {"second output left of the primary, same scale",
         {{{-640, 0, 640, 360}, 1280, 720}, {{0, 0, 960, 540}, 1920, 1080}},
         1,
         2.0,
         {{0, 0, 1920, 1080}, {-1280, 0, 1280, 720}},
         {-640, 0, 1600, 540},
         false},
        {"mixed scales keep the primary only",
         {{{0, 0, 960, 540}, 1920, 1080}, {{960, 0, 1280, 720}, 1280, 720}},
         0,
         2.0,
         {{0, 0, 1920, 1080}},
         {0, 0, 960, 540},
         true},
        {"a mode not yet known counts as unscaled",
         {{{0, 0, 1920, 1080}, 0, 0}},
         0,
         1.0,
         {{0, 0, 1920, 1080}},
         {0, 0, 1920, 1080},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DesktopMap map = mapDesktop(c.outputs, c.primary);
        EXPECT_DOUBLE_EQ(map.scale, c.scale);
        EXPECT_EQ(map.places, c.places);
        EXPECT_EQ(map.box, c.box);
        EXPECT_EQ(map.mixedScales, c.mixed);
        ASSERT_EQ(map.shown.size(), c.places.size());
        EXPECT_EQ(map.shown.front(), c.primary);
    }
    EXPECT_TRUE(mapDesktop({}, 0).places.empty());
    EXPECT_TRUE(mapDesktop({{{0, 0, 10, 10}, 10, 10}}, 3).places.empty());
}

}  // namespace
}  // namespace tavix::platform::wayland
