#include "desktop_opener.h"

#include <QDebug>
#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QTimer>

namespace vantor {

namespace {
// A handler that keeps xdg-open waiting (a viewer run in the foreground) has
// taken the file; after this long its process is left to run on its own.
constexpr int kHandlerWaitMs = 5000;
}  // namespace

void openWithDesktop(const QUrl& url, QObject* context, std::function<void()> failed)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    auto* process = new QProcess;
    process->setProgram(QStringLiteral("xdg-open"));
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString()});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QPointer<QObject> guard(context);
    auto report = [guard, failed, url](const QString& why) {
        qWarning().noquote() << QStringLiteral("No program opened %1: %2").arg(url.toString(), why);
        if (guard)
            failed();
    };
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, report](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         report(QStringLiteral("xdg-open cannot run"));
                         process->deleteLater();
                     });
    QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process,
                     [process, report](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0)
                             report(QStringLiteral("xdg-open ended with %1").arg(code));
                         process->deleteLater();
                     });
    // Still running: a handler has the file. The process object is let go
    // without killing it, so that the viewer stays open.
    QTimer::singleShot(kHandlerWaitMs, process, [process] {
        if (process->state() != QProcess::NotRunning)
            QObject::disconnect(process, nullptr, nullptr, nullptr);
    });
    process->start();
#else
    if (!QDesktopServices::openUrl(url)) {
        qWarning().noquote() << "No program opened" << url.toString();
        if (context)
            failed();
    }
#endif
}

}  // namespace vantor
