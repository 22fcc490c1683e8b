// The window family under a real window manager (openbox, started here) on the
// test's X display, with a Qt window of this process and GTK programs.
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <thread>
#include <unistd.h>

#include "display.h"
#include "log_capture.h"
#include "tavix.h"

// Last: Xlib's macros would break the headers above.
#include <X11/Xlib.h>

using tavix::test::LogCapture;

namespace {

QJsonObject object(const char* json)
{
    return json ? QJsonDocument::fromJson(json).object() : QJsonObject();
}

QJsonArray windowList()
{
    const char* json = TX_window_list();
    return json ? QJsonDocument::fromJson(json).array() : QJsonArray();
}

// The engine's own test: a window manager that names its check window on the
// root and on that window itself (a property left by one that ended does not count).
bool managerRuns()
{
    return TX_window_list() != nullptr;
}

// The client area of `window` as the X server has it.
QRect geometryFromX(Display* display, Window window)
{
    XWindowAttributes attributes{};
    int x = 0, y = 0;
    Window child = 0;
    if (!XGetWindowAttributes(display, window, &attributes)
        || !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y,
                                  &child))
        return {};
    return {x, y, attributes.width, attributes.height};
}

// Runs `call` on another thread while this one serves the Qt window's events,
// as in the studio, where scripts run beside the GUI thread: the window
// manager asks a window to take the focus, and the window must answer.
template <class Call>
auto beside(Call call) -> decltype(call())
{
    decltype(call()) result{};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        result = call();
        done = true;
    });
    while (!done)
        QTest::qWait(5);
    worker.join();
    return result;
}

class GtkProgram {
public:
    explicit GtkProgram(const QString& title, int delayMs = 0)
    {
        process.start("/usr/bin/python3",
                      {qEnvironmentVariable("TAVIX_SOURCE_DIR")
                           + "/tests/engine/services/window/gtk_window.py",
                       title, QString::number(delayMs)});
        process.waitForStarted(10000);
    }
    ~GtkProgram()
    {
        process.kill();
        process.waitForFinished(3000);
    }
    QProcess process;
};

class Windows : public ::testing::Test {
protected:
    void SetUp() override
    {
        TAVIX_REQUIRE_X11();
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr);
        if (managerRuns())
            return;
        openbox_ = std::make_unique<QProcess>();
        openbox_->start("openbox", {"--sm-disable"});
        ASSERT_TRUE(openbox_->waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return managerRuns(); }, 10000));
    }
    void TearDown() override
    {
        if (openbox_) {
            openbox_->terminate();
            openbox_->waitForFinished(5000);
            // Until the next test, the display has no window manager again.
            (void)QTest::qWaitFor([&] { return !managerRuns(); }, 5000);
        }
        if (display_)
            XCloseDisplay(display_);
    }

    // Waits for a listed window titled `title`.
    QJsonObject waitListed(const QString& title)
    {
        QJsonObject found;
        (void)QTest::qWaitFor(
            [&] {
                found = object(TX_window_find(title.toUtf8().constData(), 0));
                return found["title"].toString() == title;
            },
            10000);
        return found;
    }

    Display* display_ = nullptr;
    std::unique_ptr<QProcess> openbox_;
};

TEST(WindowsWithoutManager, CallsFailWithTheReason)
{
    TAVIX_REQUIRE_X11();
    if (managerRuns())
        GTEST_SKIP() << "a window manager already runs on this display";
    LogCapture log;
    EXPECT_EQ(TX_window_list(), nullptr);
    EXPECT_EQ(TX_window_find("anything", 0), nullptr);
    EXPECT_EQ(TX_window_active(), nullptr);
    EXPECT_FALSE(TX_window_activate(1));
    EXPECT_FALSE(TX_window_close(1));
    EXPECT_TRUE(log.contains("no window manager"));
}

TEST_F(Windows, ListFindActivateMoveResizeMinimizeMaximizeClose)
{
    QWidget qtWindow;
    qtWindow.setWindowTitle(QString::fromUtf8(u8"Tavix Qt 窗口"));
    qtWindow.resize(260, 180);
    qtWindow.show();
    GtkProgram gtk("Tavix GTK window");
    const QJsonObject qt = waitListed(QString::fromUtf8(u8"Tavix Qt 窗口"));
    const QJsonObject gt = waitListed("Tavix GTK window");
    ASSERT_FALSE(qt.isEmpty());
    ASSERT_FALSE(gt.isEmpty());
    const long long qtId = qint64(qt["id"].toDouble());
    const long long gtkId = qint64(gt["id"].toDouble());
    EXPECT_EQ(qint64(qt["pid"].toDouble()), qint64(getpid()));
    EXPECT_EQ(qint64(gt["pid"].toDouble()), gtk.process.processId());
    EXPECT_FALSE(gt["className"].toString().isEmpty());
    EXPECT_EQ(qt["width"].toInt(), 260);
    EXPECT_EQ(qt["height"].toInt(), 180);

    // Found by a part of the title and by expressions.
    EXPECT_EQ(qint64(object(TX_window_find("GTK win", 0))["id"].toDouble()), gtkId);
    EXPECT_EQ(qint64(object(TX_window_find(u8"^Tavix Qt \\S+$", 1))["id"].toDouble()), qtId);
    EXPECT_EQ(qint64(object(TX_window_find("tavix gtk", 2))["id"].toDouble()), gtkId);
    EXPECT_EQ(TX_window_find("tavix gtk", 1), nullptr);
    EXPECT_EQ(TX_window_find("(", 1), nullptr);
    EXPECT_EQ(TX_window_find("", 0), nullptr);

    // Activating one takes the focus from the other.
    ASSERT_TRUE(beside([&] { return TX_window_activate(gtkId); }));
    EXPECT_EQ(qint64(object(TX_window_active())["id"].toDouble()), gtkId);
    ASSERT_TRUE(beside([&] { return TX_window_activate(qtId); }));
    EXPECT_EQ(qint64(object(TX_window_active())["id"].toDouble()), qtId);
    for (const QJsonValue& entry : windowList()) {
        const QJsonObject window = entry.toObject();
        EXPECT_EQ(window["active"].toBool(), qint64(window["id"].toDouble()) == qtId);
    }

    // Geometry as the X server has it afterwards.
    ASSERT_TRUE(beside([&] { return TX_window_move(qtId, 140, 160); }));
    EXPECT_EQ(geometryFromX(display_, Window(qtId)).topLeft(), QPoint(140, 160));
    ASSERT_TRUE(beside([&] { return TX_window_resize(qtId, 333, 222); }));
    EXPECT_EQ(geometryFromX(display_, Window(qtId)).size(), QSize(333, 222));
    EXPECT_FALSE(beside([&] { return TX_window_resize(qtId, 0, 10); }));

    ASSERT_TRUE(beside([&] { return TX_window_minimize(gtkId); }));
    EXPECT_TRUE(object(TX_window_find("Tavix GTK window", 0))["minimized"].toBool());
    EXPECT_FALSE(object(TX_window_find(u8"Tavix Qt 窗口", 0))["minimized"].toBool());
    ASSERT_TRUE(beside([&] { return TX_window_activate(gtkId); }));  // restores it
    EXPECT_FALSE(object(TX_window_find("Tavix GTK window", 0))["minimized"].toBool());

    ASSERT_TRUE(beside([&] { return TX_window_maximize(qtId); }));
    EXPECT_GT(geometryFromX(display_, Window(qtId)).width(), 333);

    // A polite close: the program ends on its own.
    ASSERT_TRUE(beside([&] { return TX_window_close(gtkId); }));
    EXPECT_TRUE(gtk.process.waitForFinished(10000));
    EXPECT_EQ(gtk.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(gtk.process.exitCode(), 0);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return TX_window_find("Tavix GTK window", 0) == nullptr; }, 5000));

    // Ids that are no managed window.
    LogCapture log;
    EXPECT_FALSE(beside([&] { return TX_window_activate(gtkId); }));
    EXPECT_FALSE(beside([&] { return TX_window_move(0, 1, 1); }));
    EXPECT_FALSE(beside([&] { return TX_window_close(-5); }));
    EXPECT_TRUE(log.contains("no window"));
}

TEST_F(Windows, WaitForSeesAWindowThatOpensLaterAndEndsOnStop)
{
    GtkProgram late("Tavix late window", 600);
    QElapsedTimer timer;
    timer.start();
    // Python and GTK may take seconds to start on a busy machine.
    const QJsonObject found = object(TX_window_waitFor("late window", 0, 30000));
    EXPECT_EQ(found["title"].toString(), "Tavix late window");
    EXPECT_GE(timer.elapsed(), 400);

    timer.restart();
    EXPECT_EQ(TX_window_waitFor("Tavix never shown", 0, 300), nullptr);
    EXPECT_GE(timer.elapsed(), 290);
    EXPECT_LT(timer.elapsed(), 2000);

    const char* stopped = "not yet";
    std::thread waiter([&] { stopped = TX_window_waitFor("Tavix never shown", 0, 60000); });
    timer.restart();
    int ended = 0;
    while (ended == 0 && timer.elapsed() < 5000) {
        QThread::msleep(20);
        ended = TX_window_stopWaits();
    }
    waiter.join();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(stopped, nullptr);
    EXPECT_LT(timer.elapsed(), 5000);
}

}  // namespace
