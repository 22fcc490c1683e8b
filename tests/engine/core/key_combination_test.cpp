// Key combinations named as text, and the key events a combination sends.
#include <gtest/gtest.h>

#include <memory>

#include "core/key_combination.h"
#include "log_capture.h"
#include "tavix.h"
#include "tavix/platform/backends.h"
#include "tavix/platform/recording_input.h"

namespace tavix::core {
namespace {

using tavix::test::LogCapture;

TEST(KeyCombination, NamesBecomeVirtualKeysInOrder)
{
    struct Case {
        const char* text;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {"ctrl+shift+s", {0x11, 0x10, 0x53}},
        {"CTRL + Alt + Delete", {0x11, 0x12, 0x2E}},
        {"super+d", {0x5B, 0x44}},
        {"win+e", {0x5B, 0x45}},
        {"alt+f4", {0x12, 0x73}},
        {"f1", {0x70}},
        {"F24", {0x87}},
        {"shift+9", {0x10, 0x39}},
        {"enter", {0x0D}},
        {"esc", {0x1B}},
        {"ctrl+tab", {0x11, 0x09}},
        {"space", {0x20}},
        {"backspace", {0x08}},
        {"home", {0x24}},
        {"end", {0x23}},
        {"pageup", {0x21}},
        {"pagedown", {0x22}},
        {"ctrl+left", {0x11, 0x25}},
        {"up", {0x26}},
        {"right", {0x27}},
        {"down", {0x28}},
        {"shift+insert", {0x10, 0x2D}},
    };
    for (const Case& c : cases) {
        const KeyCombination parsed = parseKeyCombination(c.text);
        EXPECT_EQ(parsed.keys, c.keys) << c.text;
        EXPECT_EQ(parsed.error, "") << c.text;
    }
}

TEST(KeyCombination, BadTextsNameNoKeyAndSayWhy)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "no key named"},
        {"   ", "no key named"},
        {"ctrl+", "an empty key name"},
        {"+a", "an empty key name"},
        {"ctrl++a", "an empty key name"},
        {"ctrl+shift+ss", "unknown key name \"ss\""},
        {"f0", "unknown key name \"f0\""},
        {"f25", "unknown key name \"f25\""},
        {"f01", "unknown key name \"f01\""},
        {"ctrl+ctrl", "key \"ctrl\" named twice"},
        {"win+super", "key \"super\" named twice"},
        {"ä", "unknown key name \"ä\""},
    };
    for (const Case& c : cases) {
        const KeyCombination parsed = parseKeyCombination(c.text);
        EXPECT_TRUE(parsed.keys.empty()) << c.text;
        EXPECT_EQ(parsed.error, c.error) << c.text;
    }
}

class RecordedKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto recording = std::make_unique<platform::RecordingInput>();
        recorder = recording.get();
        previous = platform::replaceInput(std::move(recording));
    }
    void TearDown() override { platform::replaceInput(std::move(previous)); }

    platform::RecordingInput* recorder = nullptr;
    std::unique_ptr<platform::InputBackend> previous;
};

TEST_F(RecordedKeys, HotkeyPressesInOrderAndReleasesInReverse)
{
    EXPECT_TRUE(TX_keys_hotkey("ctrl+shift+s"));
    const std::vector<std::string> expected = {
        "keybd_event(0x11,0x00,0x0,0)", "keybd_event(0x10,0x00,0x0,0)",
        "keybd_event(0x53,0x00,0x0,0)", "keybd_event(0x53,0x00,0x2,0)",
        "keybd_event(0x10,0x00,0x2,0)", "keybd_event(0x11,0x00,0x2,0)"};
    EXPECT_EQ(recorder->lines(), expected);
}

TEST_F(RecordedKeys, UnknownNamesPressNothingAndAreLogged)
{
    for (const char* text : {"ctrl+shft+s", "", static_cast<const char*>(nullptr)}) {
        LogCapture log;
        EXPECT_FALSE(TX_keys_hotkey(text));
        EXPECT_TRUE(recorder->lines().empty());
        EXPECT_TRUE(log.contains("nothing pressed")) << (text ? text : "null");
    }
    LogCapture log;
    TX_keys_hotkey("ctrl+shft+s");
    EXPECT_TRUE(log.contains("unknown key name \"shft\""));
}

TEST_F(RecordedKeys, WheelStepsAreNotchesOf120WithTheirSign)
{
    TX_wheel_turn(3);
    TX_wheel_turn(-2);
    TX_wheel_turn(0);
    TX_wheel_turnAt(1, 40, 50);
    TX_wheel_turn(2000000000);
    const std::vector<std::string> expected = {
        "mouse_event(0x800,0,0,360,0)", "mouse_event(0x800,0,0,4294967056,0)",
        "SetCursorPos(40,50)", "mouse_event(0x800,0,0,120,0)",
        "mouse_event(0x800,0,0,2147483640,0)"};
    EXPECT_EQ(recorder->lines(), expected);
}

TEST_F(RecordedKeys, TypingRefusesMalformedTextAndABackendThatCannotType)
{
    LogCapture log;
    EXPECT_FALSE(TX_keys_typeText("ab\xC3", 0));
    EXPECT_TRUE(log.contains("not valid UTF-8"));
    EXPECT_FALSE(TX_keys_typeText("abc", 0));
    EXPECT_TRUE(log.contains("cannot type text"));
    EXPECT_TRUE(TX_keys_typeText("", 0));
    EXPECT_TRUE(TX_keys_typeText(nullptr, 0));
    EXPECT_TRUE(recorder->lines().empty());
}

}  // namespace
}  // namespace tavix::core
