#include "desktop.h"

#include <QGuiApplication>
#include <QScreen>

#include "qt_screen.h"
#include "tavix/screens.h"
#include "tavix/platform/backends.h"
#include "tavix/platform/session.h"

namespace tavix::core {

QRect primaryScreenGeometry()
{
    // The backend's own outputs where it tells them (a Wayland desktop seen
    // from a Qt on XWayland or offscreen would report something else).
    const std::vector<platform::Rect> screens = platform::screens();
    if (!screens.empty())
        return QRect(screens.front().x, screens.front().y, screens.front().width,
                     screens.front().height);
    if (!qGuiApp)
        return {};
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QSize primaryScreenSize()
{
    const QRect screen = primaryScreenGeometry();
    return screen.isValid() ? screen.size() : QSize(0, 0);
}

QImage grabScreen(const QRect& area)
{
    if (!qGuiApp) {
        qWarning("Cannot grab the screen before TX_api_initialize");
        return {};
    }
    return platform::qt::grabScreen(area);
}

namespace {

// The system's own screen backend where Qt runs on the display it reads.
platform::ScreenBackend* nativeScreen()
{
    // On a Wayland desktop the backend's own grabs, whatever Qt runs on.
    const bool wayland = platform::isWaylandBackend(platform::sessionBackend().backend);
    if (!qGuiApp || (!wayland && QGuiApplication::platformName() != QLatin1String("xcb")))
        return nullptr;
    return platform::screen();
}

}  // namespace

std::vector<platform::Monitor> monitors()
{
    if (platform::ScreenBackend* native = nativeScreen())
        return native->monitors();
    // Elsewhere Qt's own screens, placed around the primary's top left.
    std::vector<platform::Monitor> list;
    if (!qGuiApp || !QGuiApplication::primaryScreen())
        return list;
    const QPoint origin = QGuiApplication::primaryScreen()->geometry().topLeft();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry().translated(-origin);
        list.push_back({{area.x(), area.y(), area.width(), area.height()},
                        screen->devicePixelRatio(),
                        screen == QGuiApplication::primaryScreen()});
    }
    return list;
}

int listScreens(TX_screen* out, int capacity)
{
    const std::vector<platform::Monitor> list = monitors();
    for (int i = 0; out && i < capacity && i < int(list.size()); ++i) {
        const platform::Monitor& m = list[std::size_t(i)];
        out[i] = TX_screen{m.area.x, m.area.y, m.area.width, m.area.height, m.scale, m.primary};
    }
    return int(list.size());
}

QRect desktopBounds()
{
    QRect bounds;
    for (const platform::Monitor& monitor : monitors())
        bounds |= QRect(monitor.area.x, monitor.area.y, monitor.area.width, monitor.area.height);
    return bounds;
}

DesktopShot grabDesktop(const QRect& area)
{
    const QRect wanted = area.isNull() ? desktopBounds() : area;
    if (wanted.isEmpty()) {
        qWarning("No screen to grab");
        return {};
    }
    if (platform::ScreenBackend* native = nativeScreen()) {
        const QImage image =
            platform::qt::toImage(native->grabDesktop(platform::qt::toRect(wanted)));
        if (image.isNull())
            qWarning("Cannot grab %d,%d %dx%d of the desktop", wanted.x(), wanted.y(),
                     wanted.width(), wanted.height());
        return {image, wanted.topLeft()};
    }
    // Without a grab of the whole desktop: the primary screen's part of it.
    const QRect onPrimary = wanted & QRect(QPoint(0, 0), primaryScreenSize());
    if (onPrimary.isEmpty()) {
        qWarning("Cannot grab beyond the primary screen here");
        return {};
    }
    return {grabScreen(onPrimary == QRect(QPoint(0, 0), primaryScreenSize()) ? QRect() : onPrimary),
            onPrimary.topLeft()};
}

}  // namespace tavix::core
