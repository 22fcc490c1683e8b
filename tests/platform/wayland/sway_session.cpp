#include "sway_session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include "probe_layout.h"
#include "tavix/platform/backends.h"
#include "tavix/platform/input.h"
#include "tavix/platform/screen.h"
#include "tavix/platform/session.h"
#include "tavix/platform/typing.h"

namespace tavix::test {

namespace {

QRect findRect(const QJsonObject& node, const QString& appId, const QString& title)
{
    if (node.value("app_id").toString() == appId
        && (title.isEmpty() || node.value("name").toString() == title)) {
        const QJsonObject rect = node.value("rect").toObject();
        return QRect(rect.value("x").toInt(), rect.value("y").toInt(), rect.value("width").toInt(),
                     rect.value("height").toInt());
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue& child : node.value(children).toArray()) {
            const QRect found = findRect(child.toObject(), appId, title);
            if (!found.isNull())
                return found;
        }
    }
    return {};
}

unsigned pixelAt(const platform::PixelBuffer& grab, int x, int y)
{
    const std::uint8_t* p = grab.pixels.get() + std::ptrdiff_t(y) * grab.bytesPerLine + x * 4;
    return (unsigned(p[2]) << 16) | (unsigned(p[1]) << 8) | p[0];
}

// The probe's window in a grab: its four quadrants' corners, and the desktop
// left of and above it.
QRect probeInGrab(const platform::PixelBuffer& grab)
{
    for (int y = 0; y + PROBE_HEIGHT <= grab.height; ++y) {
        for (int x = 0; x + PROBE_WIDTH <= grab.width; ++x) {
            if (pixelAt(grab, x, y) != PROBE_TOP_LEFT
                || (x > 0 && pixelAt(grab, x - 1, y) == PROBE_TOP_LEFT)
                || (y > 0 && pixelAt(grab, x, y - 1) == PROBE_TOP_LEFT))
                continue;
            if (pixelAt(grab, x + PROBE_WIDTH / 2, y) == PROBE_TOP_RIGHT
                && pixelAt(grab, x, y + PROBE_HEIGHT / 2) == PROBE_BOTTOM_LEFT
                && pixelAt(grab, x + PROBE_WIDTH - 1, y + PROBE_HEIGHT - 1) == PROBE_BOTTOM_RIGHT)
                return QRect(x, y, PROBE_WIDTH, PROBE_HEIGHT);
        }
    }
    return {};
}

}  // namespace

bool typeUtf8(const std::string& text)
{
    const std::optional<std::u32string> decoded = platform::typing::decodeUtf8(text);
    if (!decoded)
        return false;
    const std::vector<platform::typing::Unit> units = platform::typing::units(*decoded);
    return platform::input().typeText(units, 0) == int(units.size());
}

bool onMutter()
{
    return !qgetenv("TAVIX_MUTTER_DIR").isEmpty()
        && platform::sessionBackend().backend == platform::Backend::Gnome;
}

bool onSway()
{
    return !qgetenv("SWAYSOCK").isEmpty()
        && platform::sessionBackend().backend == platform::Backend::Wlroots;
}

QByteArray swaymsg(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("swaymsg"), arguments);
    process.waitForFinished(5000);
    return process.readAllStandardOutput();
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

QRect swayWindowRect(const QString& appId, const QString& title)
{
    const QJsonDocument tree = QJsonDocument::fromJson(
        swaymsg({QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_tree")}));
    return findRect(tree.object(), appId, title);
}

ProbeClient::ProbeClient(const QString& title, const QStringList& options)
{
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(TAVIX_PROBE_CLIENT), QStringList{title} + options);
    if (!waitForLine(QStringLiteral("ready"), 5000) || !waitForLine(QStringLiteral("focus"), 5000))
        return;
    if (onMutter()) {
        platform::ScreenBackend* screen = platform::screen();
        if (!screen)
            return;
        platform::input().setCursorPos(1919, 1079);
        QElapsedTimer clock;
        clock.start();
        // Mutter places a new window on the monitor that holds the pointer:
        // it is looked for on all of them.
        QRect desktop;
        for (const platform::Monitor& monitor : screen->monitors())
            desktop |=
                QRect(monitor.area.x, monitor.area.y, monitor.area.width, monitor.area.height);
        while (!ready_ && clock.elapsed() < 10000) {
            const platform::PixelBuffer grab =
                screen->grabDesktop({desktop.x(), desktop.y(), desktop.width(), desktop.height()});
            rect_ = grab.isNull() ? QRect() : probeInGrab(grab).translated(desktop.topLeft());
            if (rect_.isNull()) {
                QThread::msleep(10);
                continue;
            }
            // The window is where the grab shows it once the client itself
            // reports a pointer there at the same local place.
            platform::input().setCursorPos(rect_.x() + 7, rect_.y() + 9);
            ready_ = waitFor(
                [](const QString& line) {
                    return (line.startsWith("enter ") || line.startsWith("motion "))
                        && line.endsWith(" 7 9");
                },
                1000);
            platform::input().setCursorPos(1919, 1079);
        }
        return;
    }
    // sway floats and places the window after its first frame.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        rect_ = swayWindowRect(QStringLiteral("tavix-probe"), title);
        if (!rect_.isNull() && rect_.width() == 400 && rect_.topLeft() != QPoint(0, 0))
            break;
        QThread::msleep(20);
    }
    if (rect_.isNull())
        return;
    // sway shows a new window tiled for a frame before it floats: ready once a
    // grab shows it in its place (the pointer out of the way of the corners).
    platform::ScreenBackend* screen = platform::screen();
    if (!screen)
        return;
    platform::input().setCursorPos(1919, 1079);
    const auto pixel = [](const platform::PixelBuffer& grab, int x, int y) {
        const std::uint8_t* p = grab.pixels.get() + std::ptrdiff_t(y) * grab.bytesPerLine + x * 4;
        return (unsigned(p[2]) << 16) | (unsigned(p[1]) << 8) | p[0];
    };
    const QPoint o = rect_.topLeft();
    while (!ready_ && clock.elapsed() < 10000) {
        const platform::PixelBuffer grab = screen->grab();
        ready_ = !grab.isNull() && pixel(grab, o.x(), o.y()) == PROBE_TOP_LEFT
            && (o.x() == 0 || pixel(grab, o.x() - 1, o.y()) != PROBE_TOP_LEFT)
            && pixel(grab, o.x() + PROBE_WIDTH - 1, o.y() + PROBE_HEIGHT - 1) == PROBE_BOTTOM_RIGHT;
        if (!ready_)
            QThread::msleep(10);
    }
}

ProbeClient::~ProbeClient()
{
    process_.kill();
    process_.waitForFinished(3000);
}

void ProbeClient::readAvailable()
{
    partial_ += QString::fromUtf8(process_.readAllStandardOutput());
    int end;
    while ((end = partial_.indexOf('\n')) >= 0) {
        lines_ << partial_.left(end);
        partial_.remove(0, end + 1);
    }
}

bool ProbeClient::waitFor(const std::function<bool(const QString&)>& match, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        readAvailable();
        for (int i = 0; i < lines_.size(); ++i) {
            if (match(lines_.at(i))) {
                lines_ = lines_.mid(i + 1);
                return true;
            }
        }
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || process_.state() == QProcess::NotRunning)
            return false;
        process_.waitForReadyRead(int(std::min<qint64>(left, 50)));
    }
}

bool ProbeClient::waitForLine(const QString& line, int timeoutMs)
{
    return waitFor([&line](const QString& got) { return got == line; }, timeoutMs);
}

QStringList ProbeClient::pending()
{
    readAvailable();
    return lines_;
}

void ProbeClient::drain()
{
    process_.waitForReadyRead(30);
    readAvailable();
    lines_.clear();
}

QString ProbeClient::typedText(int count, QStringList* seen)
{
    QString typed;
    int counted = 0;
    QElapsedTimer clock;
    clock.start();
    do {
        // Reads what has come, taking no line; only lines new since the last
        // pass are counted, so that a long text costs its length once.
        waitFor([](const QString&) { return false; }, 20);
        for (; counted < lines_.size(); ++counted) {
            const QString& line = lines_.at(counted);
            if (line.startsWith("text "))
                typed += line.mid(5);
            else if (line == "key Return down")
                typed += '\n';
            else if (line == "key Tab down")
                typed += '\t';
        }
        if (seen)
            *seen = lines_;
    } while (typed.size() < count && clock.elapsed() < 5000);
    drain();
    return typed;
}

}  // namespace tavix::test
