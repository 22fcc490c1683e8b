// The screenshot tool on a desktop of two monitors, the other one left of or
// above the primary (negative desktop coordinates): the overlay covers the
// monitor under the pointer, and a picture cut there is what the searches
// over every screen find, at the place it was cut from.
#include <QBuffer>
#include <QCursor>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

#include "capture_driver.h"
#include "control_widget.h"
#include "display.h"
#include "screen.h"
#include "tavix.h"

namespace vantor::test {
namespace {

int xrandr(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xrandr"), arguments);
}

std::vector<TX_screen> screens()
{
    std::vector<TX_screen> list(8);
    list.resize(std::size_t(std::clamp(TX_screens_list(list.data(), 8), 0, 8)));
    return list;
}

bool listed(const QRect& desktop, bool primary)
{
    for (const TX_screen& s : screens())
        if (QRect(s.x, s.y, s.width, s.height) == desktop && s.primary == primary)
            return true;
    return false;
}

QByteArray dataUrl(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "data:image/png;base64," + png.toBase64();
}

// Two monitors on the one Xvfb screen, given as xrandr --setmonitor
// geometries (root pixels), the primary second.
struct Layout {
    const char* name;
    const char* other;
    const char* primary;
    QRect otherRoot;  // where the other monitor lies on the root window
    QRect primaryRoot;
    QRect cutRoot;  // what the user cuts on the other monitor
};

const Layout kLayouts[] = {
    {"left of the primary", "960/254x1080/286+0+0", "960/254x1080/286+960+0",
     QRect(0, 0, 960, 1080), QRect(960, 0, 960, 1080), QRect(250, 200, 200, 130)},
    {"above the primary", "1920/508x540/143+0+0", "1920/508x540/143+0+540", QRect(0, 0, 1920, 540),
     QRect(0, 540, 1920, 540), QRect(300, 210, 180, 120)},
};

class CaptureOnTwoMonitors : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override
    {
        TAVIX_REQUIRE_X11();
        const Layout& layout = GetParam();
        ASSERT_EQ(xrandr({"--setmonitor", "Other", layout.other, "none"}), 0);
        ASSERT_EQ(xrandr({"--setmonitor", "*Main", layout.primary, "none"}), 0);
        split_ = true;
        origin_ = layout.primaryRoot.topLeft();
        // The engine reads the primary's place again within a second.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return listed(QRect(QPoint(0, 0), layout.primaryRoot.size()), true)
                    && listed(layout.otherRoot.translated(-origin_), false);
            },
            5000));
        backdrop_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop_));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return samePixels(screenNow().copy(backdrop_.geometry()),
                                  backdrop_.grab().toImage());
            },
            5000));
    }
    void TearDown() override
    {
        if (screen_)
            delete screen_.data();
        if (split_) {
            xrandr({"--delmonitor", "Other"});
            xrandr({"--delmonitor", "Main"});
            (void)QTest::qWaitFor([] { return TX_screens_list(nullptr, 0) == 1; }, 5000);
            QTest::qWait(1100);
        }
    }

    // Opens the tool with the pointer at `pointer` (root pixels), as the
    // studio's Alt+S does wherever the user's pointer is.
    void openWithPointerAt(QPoint pointer)
    {
        ASSERT_TRUE(
            xdotool({"mousemove", QString::number(pointer.x()), QString::number(pointer.y())}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QCursor::pos() == pointer; }, 5000));
        before_ = screenNow();
        screen_ = new Screen;
        QObject::connect(screen_, &Screen::saveImg, [this](const QImage& img) { picture_ = img; });
        ASSERT_FALSE(screen_->grabFailed());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen_));
    }

    void saveScreenshot(const char* name)
    {
        const QString folder = qEnvironmentVariable("TAVIX_TEST_SHOTS");
        if (!folder.isEmpty())
            screenNow().save(folder + "/" + name + ".png");
    }

    bool split_ = false;
    QPoint origin_;
    Backdrop backdrop_;
    QImage before_;
    QPointer<Screen> screen_;
    QImage picture_;
};

TEST_P(CaptureOnTwoMonitors, CoversTheMonitorUnderThePointerAndCutsWhatTheSearchFinds)
{
    const Layout& layout = GetParam();
    openWithPointerAt(layout.otherRoot.topLeft() + QPoint(40, 40));
    EXPECT_EQ(screen_->geometry(), layout.otherRoot);
    EXPECT_EQ(screen_->monitorArea(), layout.otherRoot.translated(-origin_));
    EXPECT_TRUE(samePixels(screen_->grabbed().toImage(), before_.copy(layout.otherRoot)));

    const QRect cut = layout.cutRoot;
    ASSERT_TRUE(dragOnScreen(cut.topLeft(), cut.bottomRight() + QPoint(1, 1)));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return screen_ && screen_->barContainer() && screen_->barContainer()->isVisible(); },
        5000));
    // What the user sees: the selection as it is, the rest of the monitor dimmed.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage now = screenNow();
            return samePixels(now.copy(cut), before_.copy(cut))
                && !samePixels(now.copy(cut.translated(0, cut.height() + 20)),
                               before_.copy(cut.translated(0, cut.height() + 20)));
        },
        5000));
    saveScreenshot(layout.name);
    ASSERT_TRUE(pressKey("Return"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen_.isNull(); }, 5000));
    ASSERT_TRUE(samePixels(picture_, before_.copy(cut)))
        << picture_.width() << "x" << picture_.height();

    // The search over every screen finds it where it was cut, in desktop
    // coordinates (negative on this monitor), with a perfect score.
    const QByteArray url = dataUrl(picture_);
    TX_match match{};
    ASSERT_EQ(TX_match_find(url.constData(), 0.99, 0, 0, 0, 0, -1, &match), 1);
    const QRect desktopCut = cut.translated(-origin_);
    EXPECT_EQ(QPoint(match.x, match.y),
              QPoint(desktopCut.x() + cut.width() / 2, desktopCut.y() + cut.height() / 2));
    EXPECT_LT(desktopCut.x() < 0 ? desktopCut.x() : desktopCut.y(), 0);
    EXPECT_DOUBLE_EQ(match.score, 1.0);
}

TEST_P(CaptureOnTwoMonitors, OnThePrimaryItCoversThePrimary)
{
    const Layout& layout = GetParam();
    openWithPointerAt(layout.primaryRoot.center());
    EXPECT_EQ(screen_->geometry(), layout.primaryRoot);
    EXPECT_EQ(screen_->monitorArea(), QRect(QPoint(0, 0), layout.primaryRoot.size()));
    EXPECT_TRUE(samePixels(screen_->grabbed().toImage(), before_.copy(layout.primaryRoot)));
    ASSERT_TRUE(pressKey("Escape"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen_.isNull(); }, 5000));
}

INSTANTIATE_TEST_SUITE_P(Layouts, CaptureOnTwoMonitors, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             return info.index == 0 ? std::string("LeftOfPrimary")
                                                    : std::string("AbovePrimary");
                         });

}  // namespace
}  // namespace vantor::test
