// Vantor: the studio for automation scripts.
//   Vantor [script.js]
// Runs once per desktop: a second start hands its script to the running
// studio (or only brings it to the front) and exits with code 0.
#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

#include "instance_channel.h"
#include "main_window.h"
#include "qt_platform.h"
#include "message_handler.h"
#include "single_instance.h"
#include "startup_probe.h"
#include "tavix_mgr.h"

int main(int argc, char** argv)
{
    tavix::platform::qt::selectSessionQtPlatform();
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("vantor"));  // Wayland app id = menu entry
    const QStringList arguments = QCoreApplication::arguments();
    // Absolute, so that the running studio and the recent-file entry find it
    // from any folder.
    const QString script =
        arguments.size() > 1 ? QFileInfo(arguments.at(1)).absoluteFilePath() : QString();
    if (vantor::anotherInstanceRunning(vantor::studioExecutableName(),
                                       QCoreApplication::applicationPid())) {
        vantor::handToRunningStudio(script);
        return 0;
    }
    // Settings (the recent files) live under this name and the program's.
    QCoreApplication::setOrganizationName(QStringLiteral("Tavix"));
    vantor::installMessageHandler();

    int code = 0;
    bool runLeft = false;
    {
        vantor::MainWindow window;
        vantor::InstanceServer server;
        QObject::connect(&server, &vantor::InstanceServer::requested, &window,
                         &vantor::MainWindow::openFromAnotherStart);
        server.listen();
        vantor::watchFirstPaint(&window);
        window.show();
        if (!script.isEmpty())
            window.loadFile(script);
        code = app.exec();
        runLeft = window.isRunActive();
    }
    // A run that would not stop still uses the script engine.
    if (!runLeft)
        vantor::TavixMgr::release();
    return code;
}
