#include "vantor_run_child.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace vantor::test {

QString ScriptFolder::write(const QString& name, const QByteArray& bytes, bool executable) const
{
    const QString path = dir_.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    return path;
}

ChildResult ScriptFolder::runShell(const QString& command, QProcessEnvironment environment,
                                   int deadlineMs, const std::function<void()>& whileRunning) const
{
    environment.insert(QStringLiteral("VANTOR_RUN"), qEnvironmentVariable("VANTOR_RUN"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir_.path());
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    process.waitForStarted(10000);
    QElapsedTimer clock;
    clock.start();
    while (!process.waitForFinished(50) && process.state() != QProcess::NotRunning
           && clock.elapsed() < deadlineMs) {
        if (whileRunning)
            whileRunning();
    }
    ChildResult result;
    result.finished = process.state() == QProcess::NotRunning;
    if (!result.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

ChildResult ScriptFolder::runScript(const QByteArray& script,
                                    const QProcessEnvironment& environment, int deadlineMs,
                                    const std::function<void()>& whileRunning) const
{
    write(QStringLiteral("script.js"), script);
    return runShell(QStringLiteral("exec \"$VANTOR_RUN\" script.js"), environment, deadlineMs,
                    whileRunning);
}

QProcessEnvironment withRecordingOpener(const ScriptFolder& folder, const QString& log)
{
    folder.write(QStringLiteral("opener/xdg-open"),
                 QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\n"
                                "case \"$*\" in *fail-to-open*) exit 4;; esac\n")
                     .arg(log)
                     .toUtf8(),
                 true);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"),
                       folder.file(QStringLiteral("opener")) + QLatin1Char(':')
                           + environment.value(QStringLiteral("PATH")));
    return environment;
}

const char* const kCheckPrelude = R"(
function describe(v) {
    if (v === undefined) return "undefined";
    if (v === null) return "null";
    var t = typeof v;
    if (t == "boolean" || t == "number") return t + " " + v;
    if (t == "string") return "text " + JSON.stringify(v);
    if (v instanceof Array) return "array " + JSON.stringify(v);
    var keys = [];
    for (var k in v) keys.push(k);
    if (keys.length == 2 && typeof v.x == "number" && typeof v.y == "number")
        return "point " + v.x + "," + v.y;
    return "object";
}
function check(label, f) {
    var line;
    try { line = describe(f()); } catch (e) { line = "threw " + e; }
    log.info("@check@" + label + "\t" + line);
}
)";

QMap<QString, QString> checkedResults(const QString& out)
{
    QMap<QString, QString> results;
    // Some engine messages go to standard output without a line end: a line
    // may start with one of them.
    const QString marker = QStringLiteral("@check@");
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        const int start = line.indexOf(marker);
        const int tab = line.indexOf(QLatin1Char('\t'), start);
        if (start >= 0 && tab > 0)
            results.insert(line.mid(start + marker.size(), tab - start - marker.size()),
                           line.mid(tab + 1));
    }
    return results;
}

}  // namespace vantor::test
