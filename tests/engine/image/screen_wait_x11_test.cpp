// Finds, waits and screens on the X11 display: a picture that appears while a
// wait runs, one that goes, a timeout, an interruption, and a desktop split
// into two monitors with the primary on the right.
#include <QBuffer>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "display.h"
#include "image_fixtures.h"
#include "tavix.h"

namespace {

QByteArray dataUrl(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "data:image/png;base64," + png.toBase64();
}

// A frameless window showing `picture` at `at` (root pixels), noting clicks.
class PictureWindow : public QLabel {
public:
    PictureWindow(const QImage& picture, QPoint at)
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setPixmap(QPixmap::fromImage(picture));
        setGeometry(QRect(at, picture.size()));
    }
    std::vector<QPoint> clicks;

protected:
    void mousePressEvent(QMouseEvent* e) override { clicks.push_back(e->globalPos()); }
};

bool showAndWait(QWidget& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    QTest::qWait(50);  // drawn, not only mapped
    return true;
}

// Runs `call` on a thread of its own while this thread's events go on.
template <class Call>
class Background {
public:
    explicit Background(Call call)
        : thread_([this, call] {
              result_ = call();
              done_ = true;
          })
    {
    }
    ~Background()
    {
        if (thread_.joinable())
            thread_.join();
    }
    bool waitDone(int ms)
    {
        return QTest::qWaitFor([this] { return done_.load(); }, ms);
    }
    int result()
    {
        thread_.join();
        return result_;
    }
    bool done() const { return done_; }

private:
    std::atomic<bool> done_{false};
    int result_ = -2;
    std::thread thread_;
};
template <class Call>
Background(Call) -> Background<Call>;

class WaitsOnX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        TAVIX_REQUIRE_X11();
        TX_wait_interrupt(false);
        TX_cs_mouseMove(1900, 1060);  // the pointer away from the pictures
    }
    void TearDown() override { TX_wait_interrupt(false); }

    const QImage picture = tavix::test::noise(48, 32, 21);
    const QByteArray url = dataUrl(picture);
};

TEST_F(WaitsOnX11, APictureShownDuringTheWaitIsFoundSoonAfter)
{
    TX_match match{};
    QElapsedTimer clock;
    clock.start();
    Background waiting(
        [&] { return TX_wait_appear(url.constData(), 0.9, 0, 0, 0, 0, -1, 10000, &match); });
    QTest::qWait(1500);
    EXPECT_FALSE(waiting.done()) << "found before it was shown";
    PictureWindow window(picture, {300, 200});
    ASSERT_TRUE(showAndWait(window));
    const qint64 shown = clock.elapsed();
    ASSERT_TRUE(waiting.waitDone(5000));
    const qint64 found = clock.elapsed();
    EXPECT_EQ(waiting.result(), 1);
    EXPECT_EQ(match.x, 300 + 24);
    EXPECT_EQ(match.y, 200 + 16);
    EXPECT_EQ(match.width, 48);
    EXPECT_EQ(match.score, 1.0);
    // One grab and search after the window's drawing was reported.
    EXPECT_LT(found - shown, 600) << "shown at " << shown << " ms, found at " << found;
}

TEST_F(WaitsOnX11, APictureRemovedIsReportedGone)
{
    PictureWindow window(picture, {500, 300});
    ASSERT_TRUE(showAndWait(window));
    TX_match match{};
    ASSERT_EQ(TX_match_find(url.constData(), 0.9, 0, 0, 0, 0, -1, &match), 1);
    Background waiting([&] { return TX_wait_vanish(url.constData(), 0.9, 0, 0, 0, 0, -1, 10000); });
    QTest::qWait(500);
    EXPECT_FALSE(waiting.done());
    QElapsedTimer clock;
    clock.start();
    window.hide();
    ASSERT_TRUE(waiting.waitDone(5000));
    EXPECT_EQ(waiting.result(), 1);
    // Well before the wait's own 10 s: the change woke it (how soon is the
    // benchmark's business; a loaded, sanitized run takes its time).
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(TX_wait_vanish(url.constData(), 0.9, 0, 0, 0, 0, -1, 10000), 1) << "gone at once";
}

TEST_F(WaitsOnX11, ATimeoutEndsOnTimeAndAnInterruptionAtOnce)
{
    TX_match match{};
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(TX_wait_appear(url.constData(), 0.9, 0, 0, 0, 0, -1, 700, &match), 0);
    EXPECT_GE(clock.elapsed(), 700);
    EXPECT_LT(clock.elapsed(), 1700);

    Background waiting(
        [&] { return TX_wait_appear(url.constData(), 0.9, 0, 0, 0, 0, -1, 60000, &match); });
    QTest::qWait(300);
    clock.restart();
    TX_wait_interrupt(true);
    ASSERT_TRUE(waiting.waitDone(2000));
    EXPECT_EQ(waiting.result(), 0);
    EXPECT_LT(clock.elapsed(), 1000);  // of a 60 s wait
    // While interrupted, a new wait ends at once too.
    clock.restart();
    EXPECT_EQ(TX_wait_vanish(url.constData(), 0.0, 0, 0, 0, 0, -1, 60000), 0);
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST_F(WaitsOnX11, BadArgumentsFailAtOnce)
{
    TX_match match{};
    EXPECT_EQ(TX_wait_appear("not a picture", 0.9, 0, 0, 0, 0, -1, 60000, &match), -1);
    EXPECT_EQ(TX_wait_appear(url.constData(), 0.9, 0, 0, 0, 0, -1, 60000, nullptr), -1);
    EXPECT_EQ(TX_wait_vanish(nullptr, 0.9, 0, 0, 0, 0, -1, 60000), -1);
    EXPECT_EQ(TX_wait_appear(url.constData(), 0.9, 0, 0, 0, 0, 7, 60000, &match), -1);
    EXPECT_EQ(TX_match_find(url.constData(), 0.9, 5000, 5000, 10, 10, -1, &match), -1);
    EXPECT_EQ(TX_match_findAll(url.constData(), 0.9, 0, 0, 0, 0, -1, &match, 0), -1);
}

// Two monitors on the one Xvfb screen: "Left" at the root's origin and the
// primary "Right" beside it, so that Left lies at negative desktop x.
class TwoMonitors : public WaitsOnX11 {
protected:
    void SetUp() override
    {
        WaitsOnX11::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(xrandr({"--setmonitor", "Left", "960/254x1080/286+0+0", "none"}), 0);
        ASSERT_EQ(xrandr({"--setmonitor", "*Right", "960/254x1080/286+960+0", "none"}), 0);
        split = true;
        // The engine reads the primary screen's place again within a second.
        ASSERT_TRUE(QTest::qWaitFor([] { return primaryAt({0, 0}) && leftAt({-960, 0}); }, 5000));
    }
    void TearDown() override
    {
        if (split) {
            xrandr({"--delmonitor", "Left"});
            xrandr({"--delmonitor", "Right"});
            QTest::qWaitFor([] { return TX_screens_list(nullptr, 0) == 1; }, 5000);
            QTest::qWait(1100);
        }
        WaitsOnX11::TearDown();
    }
    static int xrandr(const QStringList& arguments)
    {
        return QProcess::execute(QStringLiteral("xrandr"), arguments);
    }
    static std::vector<TX_screen> screens()
    {
        std::vector<TX_screen> list(8);
        list.resize(std::size_t(std::min(8, TX_screens_list(list.data(), 8))));
        return list;
    }
    static bool primaryAt(QPoint at)
    {
        for (const TX_screen& s : screens())
            if (s.primary)
                return s.x == at.x() && s.y == at.y() && s.width == 960;
        return false;
    }
    static bool leftAt(QPoint at)
    {
        for (const TX_screen& s : screens())
            if (!s.primary && s.x == at.x() && s.y == at.y() && s.width == 960)
                return true;
        return false;
    }
    bool split = false;
};

TEST_F(TwoMonitors, ScreensListsBothWithThePrimaryMarked)
{
    const std::vector<TX_screen> list = screens();
    // Xvfb keeps the monitor of its one output (the whole root) beside the two.
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const TX_screen& s) { return s.primary; }),
              1);
    EXPECT_TRUE(primaryAt({0, 0}));
    EXPECT_TRUE(leftAt({-960, 0}));
    for (const TX_screen& s : list) {
        EXPECT_EQ(s.height, 1080);
        EXPECT_EQ(s.scale, 1.0);
    }
}

TEST_F(TwoMonitors, APictureOnTheOtherMonitorIsFoundAndClickedThere)
{
    PictureWindow window(picture, {100, 200});  // root pixels: on Left
    ASSERT_TRUE(showAndWait(window));
    TX_match match{};
    ASSERT_EQ(TX_match_find(url.constData(), 0.9, 0, 0, 0, 0, -1, &match), 1);
    EXPECT_EQ(match.x, 100 - 960 + 24);
    EXPECT_EQ(match.y, 200 + 16);
    // Limited to the other monitor by its index, and by a rectangle.
    int leftIndex = -1, primaryIndex = -1;
    const std::vector<TX_screen> list = screens();
    for (int i = 0; i < int(list.size()); ++i) {
        if (list[std::size_t(i)].primary)
            primaryIndex = i;
        else if (list[std::size_t(i)].x == -960 && list[std::size_t(i)].width == 960)
            leftIndex = i;
    }
    ASSERT_GE(leftIndex, 0);
    EXPECT_EQ(TX_match_find(url.constData(), 0.9, 0, 0, 0, 0, leftIndex, &match), 1);
    EXPECT_EQ(TX_match_find(url.constData(), 0.9, 0, 0, 0, 0, primaryIndex, &match), 0);
    EXPECT_EQ(TX_match_find(url.constData(), 0.9, -960, 0, 500, 500, -1, &match), 1);
    // The click lands on the picture's centre, at its negative desktop x.
    TX_cs_mouseLeftClick(match.x, match.y);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.clicks.empty(); }, 3000));
    EXPECT_EQ(window.clicks.front(), QPoint(100 + 24, 200 + 16));
    // A wait across monitors finds it too.
    EXPECT_EQ(TX_wait_appear(url.constData(), 0.9, 0, 0, 0, 0, -1, 1000, &match), 1);
    EXPECT_EQ(match.x, 100 - 960 + 24);
}

}  // namespace
