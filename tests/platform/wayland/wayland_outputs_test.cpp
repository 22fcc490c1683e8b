// The wlroots backend over more than one output and over a scaled (HiDPI)
// output, on a private headless sway whose outputs the cases change with
// swaymsg. Desktop pixels are the grab's device pixels: a position found in a
// grab is the position the pointer goes to.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <functional>

#include "probe_layout.h"
#include "sway_session.h"
#include "tavix/platform/backends.h"
#include "tavix/platform/input.h"
#include "tavix/platform/screen.h"
#include "tavix/platform/session.h"

namespace tavix::test {
namespace {

namespace platform = tavix::platform;

unsigned pixelAt(const platform::PixelBuffer& grab, int x, int y)
{
    const std::uint8_t* p = grab.pixels.get() + std::ptrdiff_t(y) * grab.bytesPerLine + x * 4;
    return (unsigned(p[2]) << 16) | (unsigned(p[1]) << 8) | p[0];
}

void sway(const QString& command)
{
    swaymsg(command.split(QLatin1Char(' ')));
}

class WaylandOutputs : public ::testing::Test {
protected:
    void SetUp() override
    {
        TAVIX_REQUIRE_SWAY();
        platform::input();
    }

    void TearDown() override
    {
        // Back to with-sway.sh's unscaled output for the next case.
        sway(QStringLiteral("output HEADLESS-1 scale 1"));
        waitUntil([] {
            platform::ScreenBackend* screen = platform::screen();
            return screen && !screen->monitors().empty() && screen->monitors().front().scale == 1.0;
        });
    }

    // Moves to desktop pixel (x, y) and waits until the probe reports the
    // window-local position `expected` ("10 20", "0.5 20").
    void expectPointerAt(ProbeClient& probe, int x, int y, const QString& expected)
    {
        platform::input().setCursorPos(x, y);
        EXPECT_TRUE(probe.waitFor([&](const QString& line) {
            return (line.startsWith("motion ") || line.startsWith("enter "))
                && line.endsWith(QLatin1Char(' ') + expected);
        })) << "no motion to "
            << expected.toStdString() << " for (" << x << ", " << y << "); got "
            << probe.pending().join(" | ").toStdString();
    }
};

TEST_F(WaylandOutputs, AScaledOutputIsGrabbedAndReachedInDevicePixels)
{
    ProbeClient probe;
    ASSERT_TRUE(probe.ready());
    const QPoint logical = probe.rect().topLeft();
    sway(QStringLiteral("output HEADLESS-1 scale 2"));
    platform::ScreenBackend* screen = platform::screen();
    ASSERT_NE(screen, nullptr);
    // The mode stays 1920x1080 device pixels; the layout shrinks to 960x540.
    ASSERT_TRUE(waitUntil([&] {
        const std::vector<platform::Monitor> monitors = screen->monitors();
        return monitors.size() == 1 && monitors.front().scale == 2.0;
    }));
    EXPECT_EQ(platform::screens(), (std::vector<platform::Rect>{{0, 0, 1920, 1080}}));
    ASSERT_EQ(swayWindowRect(QStringLiteral("tavix-probe")).topLeft(), logical);
    const int x = logical.x() * 2, y = logical.y() * 2;

    platform::input().setCursorPos(1919, 1079);
    platform::PixelBuffer grab;
    ASSERT_TRUE(waitUntil([&] {
        grab = screen->grab();
        return !grab.isNull() && grab.width == 1920
            && pixelAt(grab, x + 2, y + 2) == PROBE_TOP_LEFT;
    }));
    // The window's 400x300 logical pixels cover 800x600 device pixels.
    EXPECT_EQ(pixelAt(grab, x + 2 * 200 + 4, y + 4), unsigned(PROBE_TOP_RIGHT));
    EXPECT_EQ(pixelAt(grab, x + 2 * 400 - 2, y + 2 * 300 - 2), unsigned(PROBE_BOTTOM_RIGHT));
    EXPECT_NE(pixelAt(grab, x + 2 * 400 + 2, y + 4), unsigned(PROBE_TOP_RIGHT));
    // A part of the screen is cut from the same device pixels.
    const platform::PixelBuffer part = screen->grab(platform::Rect{x + 2 * 200, y, 8, 8});
    ASSERT_FALSE(part.isNull());
    EXPECT_EQ(part.width, 8);
    EXPECT_EQ(pixelAt(part, 0, 0), unsigned(PROBE_TOP_RIGHT));
    EXPECT_EQ(pixelAt(grab, x + 2 * 200 - 1, y), unsigned(PROBE_TOP_LEFT));

    // Device pixel (x + 20, y + 40) is logical (10, 20) of the window; an odd
    // device pixel is half a logical one.
    expectPointerAt(probe, x + 20, y + 40, QStringLiteral("10 20"));
    expectPointerAt(probe, x + 21, y + 40, QStringLiteral("10.5 20"));
}

// Last: sway 1.7 cannot take a headless output away again.
TEST_F(WaylandOutputs, ASecondOutputJoinsTheDesktopItsGrabsAndThePointersReach)
{
    swaymsg({QStringLiteral("create_output")});
    sway(QStringLiteral("output HEADLESS-2 enable mode 1280x720 position 1920 0"));
    const std::vector<platform::Rect> expected{{0, 0, 1920, 1080}, {1920, 0, 1280, 720}};
    ASSERT_TRUE(waitUntil([&] { return platform::screens() == expected; }))
        << "screens: " << platform::screens().size();
    platform::ScreenBackend* screen = platform::screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<platform::Monitor> monitors = screen->monitors();
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_TRUE(monitors[0].primary);
    EXPECT_EQ(monitors[1].area, expected[1]);

    ProbeClient probe;
    ASSERT_TRUE(probe.ready());
    sway(QStringLiteral("[app_id=tavix-probe] move absolute position 2020 130"));
    QRect place;
    ASSERT_TRUE(waitUntil([&] {
        place = swayWindowRect(QStringLiteral("tavix-probe"));
        return place.topLeft() == QPoint(2020, 130);
    })) << "the probe is at "
        << place.x() << "," << place.y();

    // A desktop grab spans both outputs and shows the probe on the second.
    platform::input().setCursorPos(0, 1079);
    platform::PixelBuffer grab;
    ASSERT_TRUE(waitUntil([&] {
        grab = screen->grabDesktop(platform::Rect{0, 0, 3200, 1080});
        return !grab.isNull() && pixelAt(grab, 2020 + 5, 130 + 5) == PROBE_TOP_LEFT;
    }));
    EXPECT_EQ(grab.width, 3200);
    EXPECT_EQ(grab.height, 1080);
    EXPECT_EQ(pixelAt(grab, 2020 + 395, 130 + 295), unsigned(PROBE_BOTTOM_RIGHT));
    // Below the smaller output nothing is shown.
    EXPECT_EQ(pixelAt(grab, 2500, 1000), 0u);
    // Areas beyond the desktop's box are refused; one on the second output alone is exact.
    EXPECT_TRUE(screen->grabDesktop(platform::Rect{3000, 0, 300, 10}).isNull());
    const platform::PixelBuffer part = screen->grabDesktop(platform::Rect{2020 + 200, 130, 10, 10});
    ASSERT_FALSE(part.isNull());
    EXPECT_EQ(pixelAt(part, 0, 0), unsigned(PROBE_TOP_RIGHT));

    expectPointerAt(probe, 2020 + 7, 130 + 9, QStringLiteral("7 9"));
    expectPointerAt(probe, 2020 + 399, 130 + 299, QStringLiteral("399 299"));
}

}  // namespace
}  // namespace tavix::test
