#include "app_services.h"

#include <QDebug>
#include <QFileInfo>
#include <QUrl>

#include "tavix/platform/launching.h"

namespace tavix::core {

namespace {

// How long the desktop's handler may take to say that it failed; one still
// busy after this is opening the target (a browser's first window keeps it).
constexpr int kHandlerVerdictMs = 2000;

bool reported(const platform::Launch& launch, const char* function, const QString& target)
{
    if (launch.outcome == platform::Launch::Started)
        return true;
    qWarning().noquote() << QStringLiteral("%1: cannot open %2: %3")
                                .arg(QLatin1String(function), target,
                                     QString::fromStdString(launch.error));
    return false;
}

}  // namespace

bool launchApp(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        qWarning() << "File does not exist:" << path;
        return false;
    }
    // A program is started itself: the desktop's handler would open its file
    // (or refuse to). A file that is marked executable but is no program (on
    // a FAT stick every file is) goes to the handler after all.
    if (info.isFile() && info.isExecutable()) {
        const platform::Launch started =
            platform::startProgram(info.absoluteFilePath().toStdString());
        if (started.outcome == platform::Launch::Started)
            return true;
        qInfo().noquote() << QStringLiteral(
                                 "TX_app_launchApp: %1 does not start as a program (%2); "
                                 "handing it to the desktop")
                                 .arg(path, QString::fromStdString(started.error));
    }
    const QString url = QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded);
    return reported(platform::openWithDesktop(url.toStdString(), kHandlerVerdictMs),
                    "TX_app_launchApp", path);
}

bool openUrl(const QString& url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!parsed.isValid()) {
        qWarning().noquote() << "TX_app_openUrl: not an address:" << url;
        return false;
    }
    return reported(platform::openWithDesktop(parsed.toString(QUrl::FullyEncoded).toStdString(),
                                              kHandlerVerdictMs),
                    "TX_app_openUrl", url);
}

}  // namespace tavix::core
