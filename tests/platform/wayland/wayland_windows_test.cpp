// The window family on sway: the foreign-toplevel list with places and
// processes from sway's tree, activation, moves and resizes of floating
// windows, closing; what sway refuses says so. With XWayland beside it no X11
// window call is made. A stopped sway fails IPC calls within their deadline.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QProcess>
#include <QWidget>
#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

#include "log_capture.h"
#include "probe_layout.h"
#include "sway_session.h"
#include "tavix/platform/backends.h"
#include "tavix/platform/global_key.h"
#include "tavix/platform/input.h"
#include "tavix/platform/screen.h"
#include "tavix/platform/session.h"
#include "tavix.h"
#include "wayland/sway_ipc.h"
#include "wayland/sway_views.h"

namespace tavix::test {
namespace {

namespace platform = tavix::platform;

constexpr char kQtAppId[] = "tavix-qt-probe";
constexpr unsigned kQtColour = 0x3060a0;

QJsonArray windowList()
{
    const char* json = TX_window_list();
    return json ? QJsonDocument::fromJson(json).array() : QJsonArray();
}

QJsonObject windowTitled(const QString& title)
{
    for (const QJsonValue& window : windowList())
        if (window.toObject().value("title").toString() == title)
            return window.toObject();
    return {};
}

QRect rectOf(const QJsonObject& window)
{
    return QRect(window.value("x").toInt(), window.value("y").toInt(),
                 window.value("width").toInt(), window.value("height").toInt());
}

long long idOf(const QJsonObject& window)
{
    return (long long)window.value("id").toDouble();
}

unsigned pixelAt(const platform::PixelBuffer& grab, int x, int y)
{
    const std::uint8_t* p = grab.pixels.get() + std::ptrdiff_t(y) * grab.bytesPerLine + x * 4;
    return (unsigned(p[2]) << 16) | (unsigned(p[1]) << 8) | p[0];
}

// Whether a grab shows the probe's window exactly at `place`: its corners'
// colours inside, other colours just outside (`scale` device pixels per
// window pixel).
bool grabShowsProbeAt(const QRect& place, int scale = 1)
{
    if (place.size() != QSize(PROBE_WIDTH, PROBE_HEIGHT) * scale || place.x() < 1 || place.y() < 1)
        return false;
    const platform::PixelBuffer grab = platform::screen()->grab();
    if (grab.isNull() || place.right() >= grab.width || place.bottom() >= grab.height)
        return false;
    return pixelAt(grab, place.x(), place.y()) == PROBE_TOP_LEFT
        && pixelAt(grab, place.x() - 1, place.y()) != PROBE_TOP_LEFT
        && pixelAt(grab, place.x(), place.y() - 1) != PROBE_TOP_LEFT
        && pixelAt(grab, place.right(), place.bottom()) == PROBE_BOTTOM_RIGHT
        && pixelAt(grab, place.right() + 1, place.bottom()) != PROBE_BOTTOM_RIGHT
        && pixelAt(grab, place.right(), place.bottom() + 1) != PROBE_BOTTOM_RIGHT;
}

// The program a process runs, or empty when it is gone or a zombie.
QString programOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    const int state = line.lastIndexOf(')') + 2;
    if (state < 2 || state >= line.size() || line.at(state) == 'Z')
        return {};
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).fileName();
}

// The height of the title bar sway shows above the window `title` (deco_rect).
int titleBarHeight(const QJsonObject& node, const QString& title)
{
    if (node.value("name").toString() == title)
        return node.value("deco_rect").toObject().value("height").toInt();
    for (const char* children : {"nodes", "floating_nodes"})
        for (const QJsonValue& child : node.value(children).toArray())
            if (const int height = titleBarHeight(child.toObject(), title))
                return height;
    return 0;
}

// Gives the window a title bar and waits until sway shows it (until then its
// tree mixes the old frame and the new).
bool addTitleBar(const QString& title)
{
    swaymsg({QStringLiteral("[title=\"%1\"] border normal").arg(title)});
    return waitUntil([&] {
        const QJsonDocument tree = QJsonDocument::fromJson(
            swaymsg({QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_tree")}));
        return titleBarHeight(tree.object(), title) > 0;
    });
}

// A window of one colour, resizable, floated by the test sway at 700, 300.
class QtWindow : public QWidget {
public:
    explicit QtWindow(const QString& title)
    {
        QGuiApplication::setDesktopFileName(QString::fromLatin1(kQtAppId));
        setWindowTitle(title);
        resize(300, 200);
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(kQtColour)); }
};

class SwayWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        TAVIX_REQUIRE_SWAY();
        // The seat has a keyboard for the probe to focus once ours exists.
        platform::input();
        probe_ = std::make_unique<ProbeClient>(kProbeTitle);
        ASSERT_TRUE(probe_->ready()) << "the probe client did not come up";
        platform::input().setCursorPos(1919, 1079);
    }

    // Shows the Qt window and waits until sway has floated it at its place.
    std::unique_ptr<QtWindow> showQtWindow(const QString& title)
    {
        auto window = std::make_unique<QtWindow>(title);
        const bool placed = waitUntil(
            [&] {
                return rectOf(windowTitled(title)) == QRect(700, 300, 300, 200)
                    && window->isActiveWindow();
            },
            5000);
        EXPECT_TRUE(placed) << "the Qt window was not placed: "
                            << QJsonDocument(windowTitled(title)).toJson().toStdString();
        return window;
    }

    static constexpr const char* kProbeTitle = "tavix probe one";
    std::unique_ptr<ProbeClient> probe_;
};

TEST_F(SwayWindows, ListNamesEachWindowWithItsExactPlaceAndProcess)
{
    const QJsonObject probe = windowTitled(kProbeTitle);
    ASSERT_FALSE(probe.isEmpty()) << TX_window_list();
    EXPECT_EQ(probe.value("className").toString(), QStringLiteral(PROBE_APP_ID));
    EXPECT_EQ(rectOf(probe), probe_->rect());
    EXPECT_TRUE(grabShowsProbeAt(rectOf(probe)));
    EXPECT_EQ(programOf(probe.value("pid").toDouble()), QStringLiteral("tavix-probe-client"));
    EXPECT_TRUE(probe.value("active").toBool());
    EXPECT_FALSE(probe.value("minimized").toBool());

    const auto window = showQtWindow(QStringLiteral("tavix qt window"));
    const QJsonObject qt = windowTitled(QStringLiteral("tavix qt window"));
    EXPECT_EQ(qt.value("className").toString(), QString::fromLatin1(kQtAppId));
    EXPECT_EQ(qt.value("pid").toDouble(), double(getpid()));
    EXPECT_TRUE(qt.value("active").toBool());
    EXPECT_FALSE(windowTitled(kProbeTitle).value("active").toBool());
    EXPECT_NE(idOf(qt), idOf(probe));

    // A title bar above the client area (sway keeps the client where it was):
    // the place is still the client's own.
    ASSERT_TRUE(addTitleBar(kProbeTitle));
    EXPECT_EQ(rectOf(windowTitled(kProbeTitle)), probe_->rect());
    EXPECT_TRUE(waitUntil([&] { return grabShowsProbeAt(rectOf(windowTitled(kProbeTitle))); }))
        << "listed at " << TX_window_list();
}

TEST_F(SwayWindows, FindAndWaitForMatchTitles)
{
    const char* found = TX_window_find("probe one", 0);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(QJsonDocument::fromJson(found).object().value("title").toString(),
              QString::fromLatin1(kProbeTitle));
    found = TX_window_find("^TAVIX PROBE", 2);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(QJsonDocument::fromJson(found).object().value("title").toString(),
              QString::fromLatin1(kProbeTitle));
    EXPECT_EQ(TX_window_find("no such window", 0), nullptr);

    // A window that comes while the wait goes on.
    std::future<QString> waited = std::async(std::launch::async, [] {
        const char* json = TX_window_waitFor("probe two", 0, 8000);
        return json ? QString::fromUtf8(json) : QString();
    });
    ProbeClient second(QStringLiteral("tavix probe two"));
    ASSERT_TRUE(second.ready());
    ASSERT_EQ(waited.wait_for(std::chrono::seconds(8)), std::future_status::ready);
    const QJsonObject window = QJsonDocument::fromJson(waited.get().toUtf8()).object();
    EXPECT_EQ(window.value("title").toString(), QStringLiteral("tavix probe two"));
    EXPECT_EQ(rectOf(window), second.rect());
}

TEST_F(SwayWindows, ActivateMovesTheFocusBetweenWindows)
{
    const auto window = showQtWindow(QStringLiteral("tavix qt focus"));
    ASSERT_TRUE(probe_->waitForLine(QStringLiteral("unfocus")));
    const long long probe = idOf(windowTitled(kProbeTitle));

    ASSERT_TRUE(TX_window_activate(probe));
    const char* active = TX_window_active();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(idOf(QJsonDocument::fromJson(active).object()), probe);
    EXPECT_TRUE(probe_->waitForLine(QStringLiteral("focus")));

    const long long qt = idOf(windowTitled(QStringLiteral("tavix qt focus")));
    ASSERT_TRUE(TX_window_activate(qt));
    EXPECT_EQ(idOf(QJsonDocument::fromJson(TX_window_active()).object()), qt);
    // The probe's keyboard says where the focus went (Qt 5.15 on Wayland at
    // times misses a deactivation of its own window).
    EXPECT_TRUE(probe_->waitForLine(QStringLiteral("unfocus")));
}

TEST_F(SwayWindows, MoveAndResizeLandOnFloatingWindows)
{
    // With a title bar, so that the client area, not the frame, goes to x, y.
    ASSERT_TRUE(addTitleBar(kProbeTitle));
    const long long probe = idOf(windowTitled(kProbeTitle));
    ASSERT_TRUE(TX_window_move(probe, 333, 222));
    EXPECT_EQ(rectOf(windowTitled(kProbeTitle)), QRect(333, 222, PROBE_WIDTH, PROBE_HEIGHT));
    EXPECT_TRUE(waitUntil([] {
        return grabShowsProbeAt(QRect(333, 222, PROBE_WIDTH, PROBE_HEIGHT));
    })) << "the grab does not show the probe at 333, 222";

    const QString title = QStringLiteral("tavix qt resized");
    const auto window = showQtWindow(title);
    const long long qt = idOf(windowTitled(title));
    ASSERT_TRUE(TX_window_resize(qt, 420, 260));
    EXPECT_EQ(rectOf(windowTitled(title)), QRect(700, 300, 420, 260));
    EXPECT_TRUE(waitUntil([&] { return window->size() == QSize(420, 260); }))
        << "the widget is " << window->width() << "x" << window->height();
    ASSERT_TRUE(TX_window_move(qt, 50, 60));
    EXPECT_EQ(rectOf(windowTitled(title)), QRect(50, 60, 420, 260));

    LogCapture log;
    EXPECT_FALSE(TX_window_resize(qt, 0, 100));
    EXPECT_TRUE(log.contains(QStringLiteral("width and height must be positive")));
    // A tiled window is sway's to place.
    swaymsg({QStringLiteral("[title=\"%1\"] floating disable").arg(title)});
    ASSERT_TRUE(waitUntil([&] { return rectOf(windowTitled(title)).x() != 50; }));
    log.clear();
    EXPECT_FALSE(TX_window_move(qt, 10, 10));
    EXPECT_TRUE(log.contains(QStringLiteral("sway places tiled windows itself")))
        << log.lines().join('\n').toStdString();
    EXPECT_FALSE(TX_window_resize(qt, 300, 300));
}

TEST_F(SwayWindows, MinimizeAndMaximizeAreRefusedOnSway)
{
    const long long probe = idOf(windowTitled(kProbeTitle));
    LogCapture log;
    EXPECT_FALSE(TX_window_minimize(probe));
    EXPECT_TRUE(log.contains(QStringLiteral("windows.minimize: sway does not minimise windows")))
        << log.lines().join('\n').toStdString();
    EXPECT_FALSE(TX_window_maximize(probe));
    EXPECT_TRUE(log.contains(QStringLiteral("windows.maximize: sway does not maximise windows")));
    const QJsonObject after = windowTitled(kProbeTitle);
    EXPECT_FALSE(after.value("minimized").toBool());
    EXPECT_EQ(rectOf(after), probe_->rect());
}

TEST_F(SwayWindows, CloseEndsTheProbeAndIdsAreNeverReused)
{
    // A probe of its own: it leaves its Wayland objects to the exit, which a
    // leak checker of a sanitizer build would report when it ends normally.
    const QByteArray leakOptions = qgetenv("LSAN_OPTIONS");
    qputenv("LSAN_OPTIONS", leakOptions + ":detect_leaks=0");
    const QString title = QStringLiteral("tavix probe closed");
    auto closing = std::make_unique<ProbeClient>(title);
    qputenv("LSAN_OPTIONS", leakOptions);
    ASSERT_TRUE(closing->ready());
    const QJsonObject first = windowTitled(title);
    const qint64 pid = first.value("pid").toDouble();
    ASSERT_EQ(programOf(pid), QStringLiteral("tavix-probe-client"));
    ASSERT_TRUE(TX_window_close(idOf(first)));
    EXPECT_TRUE(waitUntil([&] { return programOf(pid).isEmpty(); })) << "the probe did not exit";
    EXPECT_TRUE(waitUntil([&] { return windowTitled(title).isEmpty(); }));

    LogCapture log;
    EXPECT_FALSE(TX_window_activate(idOf(first)));
    EXPECT_TRUE(log.contains(
        QStringLiteral("no window %1 among the compositor's windows").arg(idOf(first))))
        << log.lines().join('\n').toStdString();
    EXPECT_FALSE(TX_window_close(idOf(first)));

    // The same window again is another window.
    ProbeClient again(title);
    ASSERT_TRUE(again.ready());
    const QJsonObject second = windowTitled(title);
    EXPECT_GT(idOf(second), idOf(first));
    EXPECT_EQ(idOf(windowTitled(title)), idOf(second));
}

TEST_F(SwayWindows, WindowsOfTheSameTitleAreToldApartInTheirOrder)
{
    ProbeClient twin(QString::fromLatin1(kProbeTitle));
    ASSERT_TRUE(twin.ready());
    QList<QJsonObject> twins;
    for (const QJsonValue& window : windowList())
        if (window.toObject().value("title").toString() == kProbeTitle)
            twins << window.toObject();
    ASSERT_EQ(twins.size(), 2) << TX_window_list();
    ASSERT_LT(idOf(twins[0]), idOf(twins[1]));
    EXPECT_NE(twins[0].value("pid").toDouble(), twins[1].value("pid").toDouble());

    // The later one moves; the pointer over its new place reaches the twin.
    ASSERT_TRUE(TX_window_move(idOf(twins[1]), 900, 600));
    EXPECT_TRUE(
        waitUntil([] { return grabShowsProbeAt(QRect(900, 600, PROBE_WIDTH, PROBE_HEIGHT)); }));
    EXPECT_EQ(rectOf(windowTitled(kProbeTitle)), probe_->rect());
    twin.drain();
    probe_->drain();
    platform::input().setCursorPos(907, 609);
    EXPECT_TRUE(twin.waitFor([](const QString& line) {
        return (line.startsWith("enter ") || line.startsWith("motion ")) && line.endsWith(" 7 9");
    }));
    EXPECT_FALSE(
        probe_->waitFor([](const QString& line) { return line.startsWith("enter "); }, 200));
}

TEST_F(SwayWindows, PlacesAreInDevicePixelsOnAScaledOutput)
{
    const QRect logical = probe_->rect();
    swaymsg({QStringLiteral("output HEADLESS-1 scale 2")});
    struct Unscale {
        ~Unscale()
        {
            swaymsg({QStringLiteral("output HEADLESS-1 scale 1")});
            waitUntil([] {
                return platform::screens().front().width == 1920
                    && platform::screen()->monitors().front().scale == 1.0;
            });
        }
    } unscale;
    // The layout shrinks to 960x540 logical pixels; the desktop stays 1920x1080.
    ASSERT_TRUE(waitUntil([] {
        const std::vector<platform::Monitor> monitors = platform::screen()->monitors();
        return monitors.size() == 1 && monitors.front().scale == 2.0;
    }));
    ASSERT_EQ(swayWindowRect(QStringLiteral(PROBE_APP_ID), kProbeTitle).topLeft(),
              logical.topLeft());
    const QRect device(logical.topLeft() * 2, logical.size() * 2);
    EXPECT_EQ(rectOf(windowTitled(kProbeTitle)), device);
    EXPECT_TRUE(waitUntil([&] { return grabShowsProbeAt(device, 2); }));

    ASSERT_TRUE(TX_window_move(idOf(windowTitled(kProbeTitle)), 600, 400));
    EXPECT_EQ(rectOf(windowTitled(kProbeTitle)), QRect(600, 400, 800, 600));
    EXPECT_TRUE(waitUntil([&] { return grabShowsProbeAt(QRect(600, 400, 800, 600), 2); }));
}

// A wlroots compositor without sway's IPC: run in a child process by
// HiddenSway below, which hides sway's socket from it.
TEST(WlrootsWithoutSway, ListsWithoutPlacesAndRefusesToPlace)
{
    if (qEnvironmentVariableIsEmpty("TAVIX_TEST_HIDDEN_SWAY"))
        GTEST_SKIP() << "run by HiddenSway.WindowsHaveNoPlaceWithoutSwaysIpc";
    ASSERT_EQ(platform::sessionBackend().backend, platform::Backend::Wlroots);
    ASSERT_TRUE(platform::wayland::SwayIpc::socketPath().empty());
    const QJsonObject probe = windowTitled(QStringLiteral("tavix probe hidden"));
    ASSERT_FALSE(probe.isEmpty()) << TX_window_list();
    EXPECT_EQ(probe.value("className").toString(), QStringLiteral(PROBE_APP_ID));
    EXPECT_EQ(rectOf(probe), QRect(0, 0, 0, 0));
    EXPECT_EQ(probe.value("pid").toDouble(), 0.0);
    LogCapture log;
    EXPECT_FALSE(TX_window_move(idOf(probe), 10, 10));
    EXPECT_TRUE(log.contains(
        QStringLiteral("windows.move: this Wayland compositor lets no program place windows")))
        << log.lines().join('\n').toStdString();
    EXPECT_FALSE(TX_window_resize(idOf(probe), 100, 100));
    // Asked through the protocol, which sway ignores: false once the wait is over.
    EXPECT_FALSE(TX_window_minimize(idOf(probe)));
    EXPECT_TRUE(log.contains(
        QStringLiteral("windows.minimize: the compositor did not do it within 1000 ms")));
    EXPECT_TRUE(TX_window_activate(idOf(probe)));
    EXPECT_TRUE(QJsonDocument::fromJson(TX_window_active()).object().value("active").toBool());
}

TEST(HiddenSway, WindowsHaveNoPlaceWithoutSwaysIpc)
{
    TAVIX_REQUIRE_SWAY();
    platform::input();
    ProbeClient probe(QStringLiteral("tavix probe hidden"));
    ASSERT_TRUE(probe.ready());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The compositor's socket alone, in a folder without sway's.
    const QString display = folder.filePath(QStringLiteral("wayland-1"));
    ASSERT_TRUE(QFile::link(qEnvironmentVariable("WAYLAND_DISPLAY"), display));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("SWAYSOCK"));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), display);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    environment.insert(QStringLiteral("TAVIX_TEST_HIDDEN_SWAY"), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=WlrootsWithoutSway.*")});
    ASSERT_TRUE(child.waitForFinished(30000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

// Registered a second time under tools/with-sway.sh --xwayland.
TEST(XWaylandBeside, NoX11WindowCallIsMade)
{
    TAVIX_REQUIRE_SWAY();
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs XWayland (tools/with-sway.sh --xwayland)";
    platform::input();
    LogCapture log;
    ProbeClient probe(QStringLiteral("tavix wayland window"));
    ASSERT_TRUE(probe.ready());
    QProcess x11;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("GDK_BACKEND"), QStringLiteral("x11"));
    x11.setProcessEnvironment(environment);
    x11.start(QStringLiteral("/usr/bin/python3"),
              {QStringLiteral("-c"),
               QStringLiteral("import gi\n"
                              "gi.require_version('Gtk', '3.0')\n"
                              "from gi.repository import Gtk, GLib\n"
                              "GLib.set_prgname('tavix-x11')\n"
                              "w = Gtk.Window(title='tavix x11 window')\n"
                              "w.set_default_size(200, 100)\n"
                              "w.connect('destroy', Gtk.main_quit)\n"
                              "w.show_all()\n"
                              "Gtk.main()\n")});
    ASSERT_TRUE(x11.waitForStarted());
    const char* found = TX_window_waitFor("tavix x11 window", 0, 8000);
    ASSERT_NE(found, nullptr) << "the X11 window is not listed";
    const QJsonObject x11Window = QJsonDocument::fromJson(found).object();
    EXPECT_EQ(x11Window.value("pid").toDouble(), double(x11.processId()));
    EXPECT_GT(x11Window.value("width").toInt(), 0);
    // The X11 path sees only XWayland's windows: the Wayland one is listed too.
    EXPECT_EQ(rectOf(windowTitled(QStringLiteral("tavix wayland window"))), probe.rect());
    x11.kill();
    x11.waitForFinished(3000);
    for (const QString& line : log.lines())
        for (const char* x11Word : {"X display", "EWMH", "_NET_", "XOpenDisplay", "X error", "XCB"})
            EXPECT_FALSE(line.contains(QLatin1String(x11Word))) << line.toStdString();
}

// sway's tree as its IPC gives it, and replies no sway gives: each window's
// client area and frame, an XWayland window's class for its id, wrong types
// read as nothing, no tree at all refused.
TEST(SwayTree, RepliesAreReadIntoPlacesAndOddOnesDoNotBreakIt)
{
    using platform::wayland::parseSwayTree;
    const auto views = parseSwayTree(R"({"id": 1, "type": "root", "nodes": [{"type": "output",
        "nodes": [{"type": "workspace", "nodes": [
            {"id": 9, "type": "con", "name": "gimp", "app_id": null, "pid": 77,
             "shell": "xwayland", "focused": false, "window_properties": {"class": "Gimp"},
             "rect": {"x": 0, "y": 0, "width": 960, "height": 1080}, "deco_rect": {"x": 0,
             "y": 0, "width": 0, "height": 0}, "window_rect": {"x": 0, "y": 0, "width": 960,
             "height": 1080}},
            {"id": 10, "type": "con", "name": 5, "app_id": ["x"], "pid": "many", "shell": "xdg_shell",
             "focused": "yes", "rect": [], "window_rect": {"x": "2"}}],
          "floating_nodes": [
            {"id": 7, "type": "floating_con", "name": "probe", "app_id": "tavix-probe", "pid": 42,
             "shell": "xdg_shell", "focused": true,
             "rect": {"x": 118, "y": 80, "width": 404, "height": 302},
             "deco_rect": {"x": 118, "y": 55, "width": 404, "height": 25},
             "window_rect": {"x": 2, "y": 0, "width": 400, "height": 300}}]}]}]})");
    ASSERT_TRUE(views);
    ASSERT_EQ(views->size(), 3u);
    const platform::wayland::SwayView& probe = (*views)[0];
    EXPECT_EQ(probe.conId, 7);
    EXPECT_EQ(probe.appId, "tavix-probe");
    EXPECT_EQ(probe.pid, 42);
    EXPECT_TRUE(probe.focused);
    EXPECT_TRUE(probe.floating);
    EXPECT_EQ(probe.content, (platform::Rect{120, 80, 400, 300}));
    EXPECT_EQ(probe.outer, (platform::Rect{118, 55, 404, 327}));
    const platform::wayland::SwayView& gimp = (*views)[1];
    EXPECT_EQ(gimp.appId, "Gimp");
    EXPECT_FALSE(gimp.floating);
    EXPECT_EQ(gimp.content, (platform::Rect{0, 0, 960, 1080}));
    const platform::wayland::SwayView& odd = (*views)[2];
    EXPECT_EQ(odd.title, "");
    EXPECT_EQ(odd.appId, "");
    EXPECT_EQ(odd.pid, 0);
    EXPECT_FALSE(odd.focused);
    EXPECT_EQ(odd.content, (platform::Rect{}));

    for (const char* reply : {"", "[]", "null", "{\"nodes\": [", "\xff\xfe", "i3-ipc"})
        EXPECT_FALSE(parseSwayTree(reply)) << reply;
    // A reply nested far deeper than any tree is not walked to the bottom.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += R"({"nodes": [)";
    deep += R"({"id": 3, "pid": 1, "shell": "xdg_shell"})";
    for (int i = 0; i < 100000; ++i)
        deep += "]}";
    const auto walked = parseSwayTree(deep);
    ASSERT_TRUE(walked);
    EXPECT_TRUE(walked->empty());
}

// The n-th window of an application id and title is the n-th in the tree.
TEST(SwayTree, WindowsAreMatchedByIdTitleAndOrder)
{
    const auto view = [](std::int64_t id, const char* appId, const char* title) {
        platform::wayland::SwayView made;
        made.conId = id;
        made.appId = appId;
        made.title = title;
        return made;
    };
    const auto window = [](std::uint64_t id, const char* appId, const char* title) {
        platform::TopLevel made;
        made.id = id;
        made.appId = appId;
        made.title = title;
        return made;
    };
    const std::vector<platform::wayland::SwayView> views = {
        view(3, "app", "twin"), view(5, "app", "twin"), view(8, "other", "alone")};
    const std::vector<platform::TopLevel> windows = {
        window(1, "app", "twin"), window(2, "app", "twin"),
        window(4, "app", "alone"),  // another application id: no match
        window(6, "other", "alone")};
    const auto matched = platform::wayland::matchViews(windows, views);
    ASSERT_EQ(matched.size(), 4u);
    EXPECT_EQ(matched[0], &views[0]);
    EXPECT_EQ(matched[1], &views[1]);
    EXPECT_EQ(matched[2], nullptr);
    EXPECT_EQ(matched[3], &views[2]);
}

// sway's own process, from the IPC socket's peer.
pid_t swayPid()
{
    platform::wayland::SwayIpc ipc;
    ucred peer{};
    socklen_t size = sizeof peer;
    if (!ipc.connected() || getsockopt(ipc.fd(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return 0;
    return peer.pid;
}

// Last: it stops the process's sway for a few seconds.
TEST(StoppedSway, IpcCallsFailWithinTheirDeadline)
{
    TAVIX_REQUIRE_SWAY();
    platform::input();
    ASSERT_NE(TX_window_list(), nullptr);
    const pid_t sway = swayPid();
    ASSERT_GT(sway, 0);
    platform::wayland::SwayIpc ipc;
    ASSERT_TRUE(ipc.connected());
    std::string bindError;
    std::unique_ptr<platform::GlobalKeyGrab> bound = platform::GlobalKeyGrab::create(
        {platform::modifier::kControl | platform::modifier::kShift, 0x59}, [] {}, &bindError);
    ASSERT_NE(bound, nullptr) << bindError;
    LogCapture log;
    ASSERT_EQ(kill(sway, SIGSTOP), 0);
    struct Resume {
        pid_t pid;
        ~Resume() { kill(pid, SIGCONT); }
    } resume{sway};
    using Clock = std::chrono::steady_clock;
    const auto elapsed = [](Clock::time_point since) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
    };

    // All at once, each on a thread of its own: a request on a connection
    // made before, the stop key's binding taken back (as the studio does when
    // it ends) and made anew (as it does when it starts), the window list.
    const auto timed = [&elapsed](std::function<bool()> call) {
        return std::async(std::launch::async, [call, &elapsed] {
            const Clock::time_point start = Clock::now();
            const bool result = call();
            return std::make_pair(result, elapsed(start));
        });
    };
    std::string reply;
    auto request =
        timed([&] { return ipc.request(platform::wayland::sway::kGetVersion, {}, &reply); });
    auto unbind = timed([&] {
        bound.reset();
        return true;
    });
    std::string error;
    auto bind = timed([&] {
        return platform::GlobalKeyGrab::create(
                   {platform::modifier::kControl | platform::modifier::kAlt, 0x58}, [] {}, &error)
            != nullptr;
    });
    auto list = timed([] { return TX_window_list() != nullptr; });

    const auto requested = request.get();
    EXPECT_FALSE(requested.first);
    EXPECT_GE(requested.second, 1900);
    EXPECT_LT(requested.second, 4000);
    EXPECT_FALSE(ipc.connected()) << "a late reply would answer the next request";
    EXPECT_LT(unbind.get().second, 4000);
    const auto bound2 = bind.get();
    EXPECT_FALSE(bound2.first);
    EXPECT_LT(bound2.second, 5000);
    EXPECT_NE(error.find("is it stopped?"), std::string::npos) << error;
    const auto listed = list.get();
    EXPECT_FALSE(listed.first);
    EXPECT_LT(listed.second, 5000);
    EXPECT_TRUE(log.contains(QStringLiteral("sway did not answer within 2000 ms")))
        << log.lines().join('\n').toStdString();

    // sway keeps a few connections waiting (three, and the two of the
    // binding wait already): the next ones fail to connect within the deadline.
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < 5; ++i) {
        platform::wayland::SwayIpc more(200);
        EXPECT_FALSE(more.request(platform::wayland::sway::kGetVersion, {}, &reply));
    }
    EXPECT_LT(elapsed(start), 2000);

    kill(sway, SIGCONT);
    platform::wayland::SwayIpc again;
    EXPECT_TRUE(again.request(platform::wayland::sway::kGetVersion, {}, &reply));
    EXPECT_TRUE(waitUntil([] { return TX_window_list() != nullptr; }, 5000));
}

}  // namespace
}  // namespace tavix::test
