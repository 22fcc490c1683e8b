// The wlroots backend on a headless sway, seen from our probe client: grabs
// show its colours at their places, input arrives at the exact pixel, with
// each button, the wheel, modifiers and typed Unicode text.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <QRegularExpression>
#include <QThread>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "probe_layout.h"
#include "probe_checks.h"
#include "sway_session.h"
#include "tavix/platform/backends.h"
#include "tavix/platform/capture.h"
#include "tavix/platform/global_key.h"
#include "tavix/platform/input.h"
#include "tavix/platform/screen.h"
#include "tavix/platform/session.h"
#include "tavix/platform/toplevels.h"
#include "tavix.h"

namespace tavix::test {
namespace {

namespace platform = tavix::platform;
namespace mouse = platform::mouse;

// The pixel at (x, y) of a grab, as 0xRRGGBB.
unsigned pixelAt(const platform::PixelBuffer& grab, int x, int y)
{
    const std::uint8_t* p = grab.pixels.get() + std::ptrdiff_t(y) * grab.bytesPerLine + x * 4;
    return (unsigned(p[2]) << 16) | (unsigned(p[1]) << 8) | p[0];
}

// The pointer's software cursor shows in grabs: it goes to the far corner.
void movePointerAway()
{
    platform::input().setCursorPos(1919, 1079);
}

class WaylandBackend : public ::testing::Test {
protected:
    void SetUp() override
    {
        TAVIX_REQUIRE_SWAY();
        // The seat has a keyboard for the probe to focus once ours exists.
        platform::input();
        probe_ = std::make_unique<ProbeClient>();
        ASSERT_TRUE(probe_->ready()) << "the probe client did not come up";
        origin_ = probe_->rect().topLeft();
        ASSERT_EQ(probe_->rect().size(), QSize(PROBE_WIDTH, PROBE_HEIGHT));
    }

    // Moves into the window and waits until the probe reports the move.
    void pointAt(int localX, int localY)
    {
        platform::input().setCursorPos(origin_.x() + localX, origin_.y() + localY);
        const QString expected = QStringLiteral("%1 %2").arg(localX).arg(localY);
        ASSERT_TRUE(probe_->waitFor([&](const QString& line) {
            return (line.startsWith("motion ") || line.startsWith("enter "))
                && line.endsWith(expected);
        })) << "no motion to "
            << expected.toStdString() << "; got " << probe_->pending().join(" | ").toStdString();
    }

    std::unique_ptr<ProbeClient> probe_;
    QPoint origin_;
};

TEST_F(WaylandBackend, ChoiceIsWlrootsAndScreensComeFromTheOutputs)
{
    EXPECT_EQ(platform::sessionBackend().backend, platform::Backend::Wlroots);
    const std::vector<platform::Rect> screens = platform::screens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens.front(), (platform::Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(TX_device_width(), 1920);
    EXPECT_EQ(TX_device_height(), 1080);
}

TEST_F(WaylandBackend, GrabsShowTheWindowsColoursAtTheirPlaces)
{
    movePointerAway();
    platform::ScreenBackend* screen = platform::screen();
    ASSERT_NE(screen, nullptr);
    // sway draws a new window tiled first and floats it a frame later: wait
    // until the grab shows it in its place (its corners, and the desktop left of it).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    const auto placed = [&](const platform::PixelBuffer& grab) {
        return pixelAt(grab, origin_.x(), origin_.y()) == PROBE_TOP_LEFT
            && pixelAt(grab, origin_.x() - 1, origin_.y()) != PROBE_TOP_LEFT
            && pixelAt(grab, origin_.x() + 399, origin_.y() + 299) == PROBE_BOTTOM_RIGHT;
    };
    platform::PixelBuffer whole;
    do {
        whole = screen->grab();
    } while (!whole.isNull() && !placed(whole) && std::chrono::steady_clock::now() < deadline);
    ASSERT_FALSE(whole.isNull());
    ASSERT_EQ(whole.width, 1920);
    ASSERT_EQ(whole.height, 1080);
    const struct {
        int x, y;
    } samples[] = {{0, 0},
                   {199, 149},
                   {200, 0},
                   {399, 149},
                   {0, 150},
                   {199, 299},
                   {200, 150},
                   {399, 299},
                   {PROBE_TARGET_X, PROBE_TARGET_Y},
                   {PROBE_TARGET_X + 8, PROBE_TARGET_Y},
                   {PROBE_TARGET_X + 31, PROBE_TARGET_Y + 15}};
    for (const auto& at : samples)
        EXPECT_EQ(pixelAt(whole, origin_.x() + at.x, origin_.y() + at.y), probe_colour(at.x, at.y))
            << "at local " << at.x << "," << at.y;

    // A region grab is the window itself, every pixel.
    const platform::PixelBuffer region =
        screen->grab({origin_.x(), origin_.y(), PROBE_WIDTH, PROBE_HEIGHT});
    ASSERT_EQ(region.width, PROBE_WIDTH);
    ASSERT_EQ(region.height, PROBE_HEIGHT);
    int wrong = 0;
    for (int y = 0; y < PROBE_HEIGHT; ++y)
        for (int x = 0; x < PROBE_WIDTH; ++x)
            wrong += pixelAt(region, x, y) != probe_colour(x, y);
    EXPECT_EQ(wrong, 0);

    // Areas outside the screen give nothing; a held grab keeps its pixels
    // while later grabs reuse other memory.
    EXPECT_TRUE(screen->grab({1900, 1000, 40, 40}).isNull());
    EXPECT_TRUE(screen->grab({-1, 0, 10, 10}).isNull());
    const platform::PixelBuffer again =
        screen->grab({origin_.x(), origin_.y(), PROBE_WIDTH, PROBE_HEIGHT});
    EXPECT_NE(again.pixels.get(), region.pixels.get());
    EXPECT_EQ(pixelAt(region, 0, 0), unsigned(PROBE_TOP_LEFT));
}

TEST_F(WaylandBackend, AbsoluteMovesLandOnTheExactPixel)
{
    const struct {
        int x, y;
    } targets[] = {{0, 0}, {1, 1}, {399, 299}, {200, 150}, {123, 77}, {398, 1}};
    for (const auto& target : targets)
        pointAt(target.x, target.y);

    // mouse_event's normalised coordinates come back as the same pixel.
    const int x = origin_.x() + 311, y = origin_.y() + 203;
    platform::input().mouseEvent(mouse::kMove | mouse::kAbsolute,
                                 std::int32_t((std::int64_t(x) * 65536 + 1919) / 1920),
                                 std::int32_t((std::int64_t(y) * 65536 + 1079) / 1080), 0, 0);
    EXPECT_TRUE(probe_->waitForLine("motion 311 203"));
}

TEST_F(WaylandBackend, EachButtonClicksWhereThePointerIs)
{
    pointAt(50, 60);
    const struct {
        std::uint32_t down, up;
        const char* name;
    } buttons[] = {{mouse::kLeftDown, mouse::kLeftUp, "left"},
                   {mouse::kRightDown, mouse::kRightUp, "right"},
                   {mouse::kMiddleDown, mouse::kMiddleUp, "middle"}};
    for (const auto& button : buttons) {
        probe_->drain();
        platform::input().mouseEvent(button.down | mouse::kAbsolute, 0, 0, 0, 0);
        platform::input().mouseEvent(button.up | mouse::kAbsolute, 0, 0, 0, 0);
        EXPECT_TRUE(probe_->waitForLine(QStringLiteral("button %1 down").arg(button.name)));
        EXPECT_TRUE(probe_->waitForLine(QStringLiteral("button %1 up").arg(button.name)));
    }
    // The engine's click export: a move and both halves of the click.
    probe_->drain();
    TX_cs_mouseLeftClick(origin_.x() + 222, origin_.y() + 111);
    EXPECT_TRUE(probe_->waitFor([](const QString& line) { return line.endsWith("222 111"); }));
    EXPECT_TRUE(probe_->waitForLine("button left down"));
    EXPECT_TRUE(probe_->waitForLine("button left up"));
}

TEST_F(WaylandBackend, WheelTurnsByNotchesInItsDirection)
{
    pointAt(100, 100);
    const struct {
        std::uint32_t flag;
        std::int32_t delta;
        const char* expected;
    } turns[] = {{mouse::kWheel, 120, "discrete vertical -1"},
                 {mouse::kWheel, -240, "discrete vertical 2"},
                 {mouse::kHWheel, 120, "discrete horizontal 1"}};
    for (const auto& turn : turns) {
        probe_->drain();
        platform::input().mouseEvent(turn.flag, 0, 0, std::uint32_t(turn.delta), 0);
        EXPECT_TRUE(probe_->waitForLine(turn.expected))
            << turn.expected << "; got " << probe_->pending().join(" | ").toStdString();
    }
}

TEST_F(WaylandBackend, KeysWithModifiersArriveAsSuch)
{
    expectKeysWithModifiers(*probe_);
}

TEST_F(WaylandBackend, TypeTextArrivesExactly)
{
    const QString cases[] = {
        QStringLiteral("Hello, World! 0123456789 ~`!@#$%^&*()_+-=[]{};':\",./<>?|\\"),
        QStringLiteral("你好，世界。自动化测试"),
        QStringLiteral("Grüße, café\tnaïve\nline two ✓"),
        // Longer than the client library's buffer holds between two flushes.
        QString(3000, QLatin1Char('x')),
    };
    for (const QString& text : cases) {
        probe_->drain();
        // Typed on a thread of its own while the probe's lines are read, as a
        // program reads its events: a probe left unread stops reading its own
        // connection, and the compositor drops it.
        std::future<bool> typed =
            std::async(std::launch::async, [&text] { return typeUtf8(text.toStdString()); });
        EXPECT_EQ(probe_->typedText(text.size()).toStdString(), text.toStdString());
        EXPECT_TRUE(typed.get());
    }
    // Keys by code still type the US layout afterwards.
    probe_->drain();
    TX_cs_keyPress(0x51);
    EXPECT_TRUE(probe_->waitForLine("text q"));
    // Text that is not UTF-8 types nothing.
    EXPECT_FALSE(typeUtf8("ab\xff"));
}

TEST_F(WaylandBackend, StoppedTypingEndsPartWayAndLeavesTheLayout)
{
    // The keyboard layout is left as it was: the key of q types q after.
    expectStoppedTypingEndsPartWay(*probe_, 295);
}

TEST_F(WaylandBackend, ModifiersHeldAcrossTypingAreLiftedAndPutBack)
{
    expectHeldModifiersLiftedAndPutBack(*probe_);
}

TEST_F(WaylandBackend, WindowListNamesAndActivatesTheProbe)
{
    ProbeClient second(QStringLiteral("second probe"));
    ASSERT_TRUE(second.ready());
    const auto windows = platform::topLevels();
    ASSERT_TRUE(windows.has_value());
    auto find = [&](const std::string& title) {
        const auto list = platform::topLevels().value_or(std::vector<platform::TopLevel>{});
        for (const auto& window : list)
            if (window.title == title)
                return window;
        return platform::TopLevel{};
    };
    EXPECT_EQ(find("tavix probe").appId, "tavix-probe");
    EXPECT_TRUE(find("second probe").active);
    probe_->drain();
    EXPECT_TRUE(platform::activateTopLevel("tavix probe"));
    EXPECT_TRUE(probe_->waitForLine("focus"));
    EXPECT_TRUE(find("tavix probe").active);
    EXPECT_FALSE(platform::activateTopLevel("no such window"));
}

TEST_F(WaylandBackend, StopKeyComesThroughSwaysIpc)
{
    std::atomic<int> presses{0};
    std::string error;
    auto grab = platform::GlobalKeyGrab::create(
        {platform::modifier::kControl | platform::modifier::kAlt | platform::modifier::kShift,
         0x58},
        [&] { ++presses; }, &error);
    ASSERT_NE(grab, nullptr) << error;
    probe_->drain();
    TX_cs_keyDown(0x11);
    TX_cs_keyDown(0x12);
    TX_cs_keyDown(0x10);
    TX_cs_keyPress(0x58);
    TX_cs_keyUp(0x10);
    TX_cs_keyUp(0x12);
    TX_cs_keyUp(0x11);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (presses == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(presses, 1);
    // sway kept the key: the focused window did not see it.
    const QStringList seen = probe_->pending();
    EXPECT_FALSE(seen.contains("key X down") || seen.contains("key x down"))
        << seen.join(" | ").toStdString();
    // Once released, the binding is gone from sway: the key reaches the window.
    grab.reset();
    TX_cs_keyDown(0x11);
    TX_cs_keyDown(0x12);
    TX_cs_keyDown(0x10);
    TX_cs_keyPress(0x58);
    TX_cs_keyUp(0x10);
    TX_cs_keyUp(0x12);
    TX_cs_keyUp(0x11);
    EXPECT_TRUE(probe_->waitFor([](const QString& line) {
        return line.startsWith("key X down") || line.startsWith("key x down");
    }));
}

TEST_F(WaylandBackend, RecorderRefusesWithTheReason)
{
    std::string error;
    auto source = platform::createCaptureSource();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->start([](const platform::CaptureEvent&) {}, &error));
    EXPECT_NE(error.find("Wayland"), std::string::npos) << error;
    EXPECT_NE(error.find("raw device access"), std::string::npos) << error;
}

}  // namespace
}  // namespace tavix::test
