// The GNOME backend on a headless Mutter (tools/with-mutter.sh), seen from
// our probe client: grabs from the monitor's PipeWire stream show its
// colours at their places and a change at once; input through Mutter's
// remote-desktop session arrives at the exact pixel, with each button, the
// wheel, modifiers and typed text.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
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
#include "tavix/platform/typing.h"
#include "gtk_field.h"
#include "log_capture.h"
#include "tavix.h"

namespace tavix::test {
namespace {

namespace platform = tavix::platform;
namespace mouse = platform::mouse;

unsigned pixelAt(const platform::PixelBuffer& grab, int x, int y)
{
    const std::uint8_t* p = grab.pixels.get() + std::ptrdiff_t(y) * grab.bytesPerLine + x * 4;
    return (unsigned(p[2]) << 16) | (unsigned(p[1]) << 8) | p[0];
}

class GnomeBackend : public ::testing::Test {
protected:
    void SetUp() override { start({}); }

    void start(const QStringList& options)
    {
        TAVIX_REQUIRE_MUTTER();
        // Mutter's seat has a keyboard for the probe to focus once ours exists.
        platform::input();
        probe_ = std::make_unique<ProbeClient>(QStringLiteral("tavix probe"), options);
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

TEST_F(GnomeBackend, ChoiceIsGnomeAndScreensComeFromTheMonitor)
{
    EXPECT_EQ(platform::sessionBackend().backend, platform::Backend::Gnome);
    const std::vector<platform::Rect> screens = platform::screens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens.front(), (platform::Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(TX_device_width(), 1920);
    EXPECT_EQ(TX_device_height(), 1080);
    // No window list and no recorder on GNOME, each with its reason.
    EXPECT_FALSE(platform::topLevels().has_value());
    // Not XWayland's windows either, which would be a few of the desktop's.
    EXPECT_EQ(TX_window_list(), nullptr);
    std::string error;
    auto source = platform::createCaptureSource();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->start([](const platform::CaptureEvent&) {}, &error));
    EXPECT_NE(error.find("Wayland"), std::string::npos) << error;
}

TEST_F(GnomeBackend, GrabsShowTheWindowsColoursAtTheirPlaces)
{
    platform::ScreenBackend* screen = platform::screen();
    ASSERT_NE(screen, nullptr);
    const platform::PixelBuffer whole = screen->grab();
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

    // Areas outside the screen give nothing; a held grab keeps its pixels.
    EXPECT_TRUE(screen->grab({1900, 1000, 40, 40}).isNull());
    EXPECT_TRUE(screen->grab({-1, 0, 10, 10}).isNull());
    const platform::PixelBuffer again =
        screen->grab({origin_.x(), origin_.y(), PROBE_WIDTH, PROBE_HEIGHT});
    EXPECT_NE(again.pixels.get(), region.pixels.get());
    EXPECT_EQ(pixelAt(region, 0, 0), unsigned(PROBE_TOP_LEFT));
    // The monitor list and the desktop grab agree with the stream.
    const std::vector<platform::Monitor> monitors = screen->monitors();
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_TRUE(monitors.front().primary);
    EXPECT_EQ(monitors.front().area, (platform::Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(pixelAt(screen->grabDesktop({origin_.x(), origin_.y(), 10, 10}), 0, 0),
              unsigned(PROBE_TOP_LEFT));
}

class GnomeBackendToggling : public GnomeBackend {
protected:
    void SetUp() override { start({QStringLiteral("toggle")}); }
};

// Mutter sends a frame when the screen changes, and the newest one is kept:
// a grab as soon as the client has drawn its change shows it, or, where the
// compositor has not composed that frame yet, one of the next two frames
// does (a frame already on its way may predate the client's commit).
TEST_F(GnomeBackendToggling, AGrabRightAfterAChangeShowsIt)
{
    platform::ScreenBackend* screen = platform::screen();
    ASSERT_NE(screen, nullptr);
    pointAt(20, 20);
    const std::unique_ptr<platform::ScreenChanges> changes = screen->watchChanges();
    ASSERT_NE(changes, nullptr);
    const platform::Rect corner{origin_.x() + 10, origin_.y() + 10, 1, 1};
    int late = 0;
    for (const unsigned expected : {unsigned(PROBE_TOGGLED), unsigned(PROBE_TOP_LEFT),
                                    unsigned(PROBE_TOGGLED), unsigned(PROBE_TOP_LEFT)}) {
        probe_->drain();
        platform::input().mouseEvent(mouse::kLeftDown, 0, 0, 0, 0);
        platform::input().mouseEvent(mouse::kLeftUp, 0, 0, 0, 0);
        ASSERT_TRUE(
            probe_->waitFor([](const QString& line) { return line.startsWith("repainted"); }));
        changes->waitForChange(0);
        int frames = 0;
        while (pixelAt(screen->grab(corner), 0, 0) != expected && frames < 2) {
            ASSERT_TRUE(changes->waitForChange(1000)) << "no frame after the repaint";
            ++frames;
        }
        EXPECT_EQ(pixelAt(screen->grab(corner), 0, 0), expected);
        late += frames > 0;
    }
    std::printf("grabs that waited for the frame in flight: %d of 4\n", late);
    // A still screen sends nothing.
    while (changes->waitForChange(200)) {
    }
    EXPECT_FALSE(changes->waitForChange(300));
}

TEST_F(GnomeBackend, AbsoluteMovesLandOnTheExactPixel)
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
    // A relative move goes from there.
    platform::input().mouseEvent(mouse::kMove, -11, 7, 0, 0);
    EXPECT_TRUE(probe_->waitForLine("motion 300 210"));
}

TEST_F(GnomeBackend, EachButtonClicksWhereThePointerIs)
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
    probe_->drain();
    TX_cs_mouseLeftClick(origin_.x() + 222, origin_.y() + 111);
    EXPECT_TRUE(probe_->waitFor([](const QString& line) { return line.endsWith("222 111"); }));
    EXPECT_TRUE(probe_->waitForLine("button left down"));
    EXPECT_TRUE(probe_->waitForLine("button left up"));
}

TEST_F(GnomeBackend, WheelTurnsByNotchesInItsDirection)
{
    pointAt(100, 100);
    const struct {
        std::uint32_t flag;
        std::int32_t delta;
        const char* expected;
        int steps;
    } turns[] = {{mouse::kWheel, 120, "discrete vertical -1", 1},
                 {mouse::kWheel, -240, "discrete vertical 1", 2},
                 {mouse::kHWheel, 120, "discrete horizontal 1", 1},
                 {mouse::kWheel, 30, "discrete vertical -1", 1}};
    // Mutter hands each notch to clients as a step of its own.
    for (const auto& turn : turns) {
        probe_->drain();
        platform::input().mouseEvent(turn.flag, 0, 0, std::uint32_t(turn.delta), 0);
        for (int step = 0; step < turn.steps; ++step)
            EXPECT_TRUE(probe_->waitForLine(turn.expected))
                << turn.expected << "; got " << probe_->pending().join(" | ").toStdString();
        EXPECT_FALSE(
            probe_->waitFor([](const QString& line) { return line.startsWith("discrete"); }, 200));
    }
}

TEST_F(GnomeBackend, KeysWithModifiersArriveAsSuch)
{
    expectKeysWithModifiers(*probe_);
}

TEST_F(GnomeBackend, TypeTextArrivesExactly)
{
    const QString cases[] = {
        QStringLiteral("Hello, World! 0123456789 ~`!@#$%^&*()_+-=[]{};':\",./<>?|\\"),
        QStringLiteral("tab\tand\nnew line"),
    };
    for (const QString& text : cases) {
        probe_->drain();
        EXPECT_TRUE(typeUtf8(text.toStdString()));
        EXPECT_EQ(probe_->typedText(text.size()).toStdString(), text.toStdString());
    }
    probe_->drain();
    TX_cs_keyPress(0x51);
    EXPECT_TRUE(probe_->waitForLine("text q"));
    EXPECT_FALSE(typeUtf8("ab\xff"));
}

TEST_F(GnomeBackend, StoppedTypingEndsPartWay)
{
    expectStoppedTypingEndsPartWay(*probe_, 290);
}

// Mutter 43 types a keysym only through a key of the active layout (the US
// one here) and drops others with a warning of its own: such text goes whole
// through the clipboard with Ctrl+V, into a real GTK field, and the text the
// clipboard held before is put back.
TEST_F(GnomeBackend, TextBeyondTheLayoutIsPastedAndTheClipboardKept)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("GDK_BACKEND", "wayland");
    QTemporaryDir runtime;  // GTK asks for a runtime folder of its own
    if (environment.value("XDG_RUNTIME_DIR").isEmpty()) {
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
    }
    GtkField field(false, 0, environment);
    ASSERT_TRUE(field.ready()) << "the GTK field did not take the focus";
    ASSERT_EQ(field.ask("copy"), QString());
    const struct {
        QString text;
        const char* named;
    } cases[] = {{QStringLiteral("你好，世界"), "U+4F60"},
                 {QStringLiteral("ok café"), "U+00E9"},
                 {QStringLiteral("done ✓ 完成"), "U+2713"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ASSERT_EQ(field.ask("clear"), QString());
        LogCapture log;
        const std::vector<platform::typing::Unit> units =
            platform::typing::units(*platform::typing::decodeUtf8(c.text.toStdString()));
        EXPECT_EQ(platform::input().typeText(units, 0), int(units.size()));
        EXPECT_TRUE(log.contains(c.named)) << log.lines().join(" | ").toStdString();
        std::optional<QString> got;
        QTest::qWaitFor([&] { return (got = field.ask("text")) == c.text; }, 5000);
        EXPECT_EQ(got.value_or("(no answer)").toStdString(), c.text.toStdString());
    }
    EXPECT_EQ(field.ask("paste"), QStringLiteral("copied 1"));
}

TEST_F(GnomeBackend, ModifiersHeldAcrossTypingAreLiftedAndPutBack)
{
    expectHeldModifiersLiftedAndPutBack(*probe_);
}

TEST_F(GnomeBackend, NoStopKeyWithTheReason)
{
    std::string error;
    auto grab = platform::GlobalKeyGrab::create(
        {platform::modifier::kControl | platform::modifier::kAlt | platform::modifier::kShift,
         0x58},
        [] {}, &error);
    EXPECT_EQ(grab, nullptr);
    EXPECT_NE(error.find("GNOME offers no global key"), std::string::npos) << error;
}

}  // namespace
}  // namespace tavix::test
