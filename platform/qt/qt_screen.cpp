#include "qt_screen.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPixmap>
#include <QScreen>
#include <atomic>

#include "tavix/platform/backends.h"
#include "tavix/platform/log.h"
#include "tavix/platform/session.h"

namespace tavix::platform::qt {

Q_LOGGING_CATEGORY(lcPlatform, "tavix.platform")

namespace {

void releaseBuffer(void* buffer)
{
    delete static_cast<PixelBuffer*>(buffer);
}

bool headless()
{
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String(headlessPlatformName()) || name == QLatin1String("minimal");
}

QImage qtGrab(const QRect& area)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return {};
    const QRect geometry = primary->geometry();
    const Rect wanted = areaOnScreen(toRect(area), geometry.width(), geometry.height());
    if (wanted.isEmpty())
        return {};
    // Window 0 is the root window, whose coordinates span the whole virtual desktop.
    const QPixmap pixmap = primary->grabWindow(0, geometry.x() + wanted.x, geometry.y() + wanted.y,
                                               wanted.width, wanted.height);
    if (pixmap.isNull())
        return {};
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

void toQtLog(const std::string& line)
{
    qCWarning(lcPlatform).noquote() << QString::fromStdString(line);
}

}  // namespace

QImage toImage(const PixelBuffer& buffer)
{
    if (buffer.isNull())
        return {};
    auto* kept = new PixelBuffer(buffer);
    return QImage(kept->pixels.get(), kept->width, kept->height, int(kept->bytesPerLine),
                  QImage::Format_RGB32, releaseBuffer, kept);
}

Rect toRect(const QRect& rect)
{
    if (rect == QRect())
        return {};
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

QImage grabScreen(const QRect& area)
{
    if (!qGuiApp)
        return {};
    if (headless()) {
        static std::atomic<bool> said{false};
        if (!said.exchange(true))
            qCWarning(lcPlatform) << "No screen to grab: the application runs without a display";
        return {};
    }
    // The backend's own grab shows the desktop whatever Qt runs on (a studio
    // on XWayland sees the Wayland desktop's outputs through screencopy).
    if (ScreenBackend* native = screen())
        return toImage(native->grab(toRect(area)));
    // Without one Qt's grab is right only on the session's own windowing platform.
    const char* sessionPlatform = qtPlatformFor(sessionBackend().backend);
    if (sessionPlatform && QGuiApplication::platformName() != QLatin1String(sessionPlatform)) {
        static std::atomic<bool> said{false};
        if (!said.exchange(true))
            qCWarning(lcPlatform) << "No screen to grab: Qt runs on"
                                  << QGuiApplication::platformName() << "but the desktop is"
                                  << backendName(sessionBackend().backend);
        return {};
    }
    return qtGrab(area);
}

std::vector<DesktopMonitor> desktopMonitors()
{
    std::vector<DesktopMonitor> list;
    if (!qGuiApp || headless() || !QGuiApplication::primaryScreen())
        return list;
    if (ScreenBackend* native = screen()) {
        const Point origin = native->desktopOrigin();
        for (const Monitor& m : native->monitors()) {
            const QRect desktop(m.area.x, m.area.y, m.area.width, m.area.height);
            list.push_back({desktop, desktop.translated(origin.x, origin.y), m.primary});
        }
        return list;
    }
    const QPoint origin = QGuiApplication::primaryScreen()->geometry().topLeft();
    for (const QScreen* s : QGuiApplication::screens())
        list.push_back({s->geometry().translated(-origin), s->geometry(),
                        s == QGuiApplication::primaryScreen()});
    return list;
}

QImage grabDesktop(const QRect& area)
{
    if (!qGuiApp || headless() || area.isEmpty())
        return {};
    if (ScreenBackend* native = screen())
        return toImage(native->grabDesktop(toRect(area)));
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary || !QRect(QPoint(0, 0), primary->geometry().size()).contains(area))
        return {};
    return grabScreen(area);
}

void installLogSink()
{
    setLogSink(toQtLog);
}

}  // namespace tavix::platform::qt
