#include "desktop.h"

#include <QGuiApplication>
#include <QScreen>

#include "qt_screen.h"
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

}  // namespace tavix::core
