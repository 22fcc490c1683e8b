// The GNOME backend on a headless Mutter with two monitors side by side
// (TAVIX_MUTTER_MONITORS="1920x1080 1280x720"): both are listed and recorded,
// a grab spans them, and the pointer lands on the exact pixel of a window on
// the second one.
#include <gtest/gtest.h>

#include "probe_layout.h"
#include "sway_session.h"
#include "tavix/platform/backends.h"
#include "tavix/platform/input.h"
#include "tavix/platform/screen.h"

namespace tavix::test {
namespace {

namespace platform = tavix::platform;
namespace mouse = platform::mouse;

TEST(GnomeMonitors, BothAreListedGrabbedAndReached)
{
    TAVIX_REQUIRE_MUTTER();
    platform::ScreenBackend* screen = platform::screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<platform::Monitor> monitors = screen->monitors();
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_TRUE(monitors[0].primary);
    EXPECT_EQ(monitors[0].area, (platform::Rect{0, 0, 1920, 1080}));
    EXPECT_FALSE(monitors[1].primary);
    EXPECT_EQ(monitors[1].area, (platform::Rect{1920, 0, 1280, 720}));

    // The primary screen alone, the desktop across both, nothing beyond.
    EXPECT_EQ(screen->grab().width, 1920);
    const platform::PixelBuffer both = screen->grabDesktop({0, 0, 3200, 1080});
    ASSERT_FALSE(both.isNull());
    EXPECT_EQ(both.width, 3200);
    EXPECT_EQ(both.height, 1080);
    EXPECT_TRUE(screen->grabDesktop({3000, 0, 300, 10}).isNull());
    EXPECT_TRUE(screen->grab({1900, 0, 100, 10}).isNull());

    // Mutter opens a window on the monitor that holds the pointer.
    platform::input().setCursorPos(2500, 300);
    ProbeClient probe(QStringLiteral("tavix probe"));
    ASSERT_TRUE(probe.ready()) << "the probe client did not come up";
    const QRect at = probe.rect();
    EXPECT_GE(at.left(), 1920) << "the window is not on the second monitor";
    EXPECT_LE(at.right(), 1920 + 1280 - 1);
    for (const QPoint local :
         {QPoint(0, 0), QPoint(PROBE_WIDTH - 1, PROBE_HEIGHT - 1), QPoint(123, 45)}) {
        probe.drain();
        platform::input().setCursorPos(at.x() + local.x(), at.y() + local.y());
        const QString expected = QStringLiteral("%1 %2").arg(local.x()).arg(local.y());
        EXPECT_TRUE(probe.waitFor([&](const QString& line) {
            return (line.startsWith("motion ") || line.startsWith("enter "))
                && line.endsWith(expected);
        })) << expected.toStdString();
    }
    platform::input().mouseEvent(mouse::kLeftDown | mouse::kLeftUp, 0, 0, 0, 0);
    EXPECT_TRUE(probe.waitForLine("button left down"));
    EXPECT_TRUE(probe.waitForLine("button left up"));
}

}  // namespace
}  // namespace tavix::test
