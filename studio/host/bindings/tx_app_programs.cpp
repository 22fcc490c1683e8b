// app.run, app.isRunning and app.kill: programs a script runs and waits for,
// and processes of the desktop.
#include <QByteArray>

#include "json_values.h"
#include "tavix.h"
#include "tx_app.h"

namespace vantor {

namespace {

QVariantMap failedRun(const QString& reason)
{
    return {{QStringLiteral("code"), -1},
            {QStringLiteral("stdout"), QString()},
            {QStringLiteral("stderr"), reason},
            {QStringLiteral("timedOut"), false}};
}

}  // namespace

QVariantMap TX_app::run(QString program, QVariant args, QVariant options)
{
    QByteArray arguments;
    QByteArray settings;
    if (!jsonArgument(args, "app.run", &arguments) || !jsonArgument(options, "app.run", &settings))
        return failedRun(QStringLiteral("app.run: args must be an array and options an object"));
    const QVariant answer = jsonAnswer(
        TX_program_run(program.toUtf8().constData(), arguments.constData(), settings.constData()));
    if (answer.type() != QVariant::Map)
        return failedRun(
            QStringLiteral("app.run: arguments must be texts or numbers, and options "
                           "{timeoutMs, cwd, input, env}"));
    return answer.toMap();
}

bool TX_app::isRunning(QString name)
{
    return TX_program_isRunning(name.toUtf8().constData());
}

bool TX_app::kill(int pid)
{
    return TX_program_kill(pid);
}

}  // namespace vantor
