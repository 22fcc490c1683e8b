#include "screen_grab.h"

#include <QCursor>
#include <QDebug>
#include <QGuiApplication>
#include <algorithm>

#include "qt_screen.h"

namespace vantor {

MonitorShot grabMonitorUnderPointer()
{
    namespace qt = tavix::platform::qt;
    const std::vector<qt::DesktopMonitor> monitors = qt::desktopMonitors();
    const QPoint pointer = QCursor::pos();
    // The smallest monitor holding the pointer: one may span others (X
    // servers keep an output's own monitor beside monitors laid over it).
    auto chosen = monitors.end();
    for (auto m = monitors.begin(); m != monitors.end(); ++m)
        if (m->global.contains(pointer)
            && (chosen == monitors.end()
                || qint64(m->global.width()) * m->global.height()
                    < qint64(chosen->global.width()) * chosen->global.height()))
            chosen = m;
    if (chosen == monitors.end())
        chosen = std::find_if(monitors.begin(), monitors.end(),
                              [](const qt::DesktopMonitor& m) { return m.primary; });
    if (chosen == monitors.end()) {
        qWarning().noquote() << "Screen capture: no screen to grab (platform"
                             << QGuiApplication::platformName() << ")";
        return {};
    }
    MonitorShot shot{qt::grabDesktop(chosen->desktop), chosen->desktop, chosen->global};
    if (shot.image.isNull())
        qWarning().noquote() << "Screen capture: the screen at" << chosen->desktop
                             << "cannot be grabbed (platform" << QGuiApplication::platformName()
                             << ")";
    return shot;
}

QString grabFailureText()
{
    return QStringLiteral("无法截取屏幕：没有可用的显示器，或窗口系统不允许读取屏幕内容。");
}

}  // namespace vantor
