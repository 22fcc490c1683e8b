// vantor-run: runs one script file with the studio's script host, without a window.
//   vantor-run [--timeout SECONDS] [--virtual-display] [--log-format text|json] script.js
// log.info lines go to standard output, once; debug lines of the engine and
// the host go to standard error, one line each; an uncaught exception goes to
// standard error and gives exit code 1; a missing or unreadable file, or an
// empty standard input, gives exit code 2; the exit codes are listed by --help
// (runner_options.cpp). With --log-format json every line written is JSON,
// refusals included; --help and --version print plain text.
// Buttons and keys the script left down are released at the end, also after
// an exception, the time limit or Ctrl-C / SIGTERM, which still end the
// process by that signal.
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QJSEngine>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <string>

#include "bindings/held_input.h"
#include "log.h"
#include "message_lines.h"
#include "module_loader.h"
#include "runner_options.h"
#include "script_encoding.h"
#include "script_file_run.h"
#include "stop_signals.h"
#include "tavix/platform/private_display.h"
#include "tavix_mgr.h"
#include "trace_texts.h"

namespace vantor {

namespace {

constexpr int kDisplayWidth = 1920;
constexpr int kDisplayHeight = 1080;
constexpr int kDisplayStartMs = 30000;

// A refused command line or script. In JSON one line that points at --help:
// a log collector reads every line as a JSON object.
int usage(LogFormat format, const QString& reason)
{
    if (format == LogFormat::Json) {
        writeRunnerLine(
            stderr, format, QStringLiteral("error"),
            QStringLiteral("vantor-run: %1 (vantor-run --help lists the options)").arg(reason));
        return kExitUsage;
    }
    writeRunnerLine(stderr, format, QStringLiteral("error"),
                    QStringLiteral("vantor-run: ") + reason);
    std::fputs(runnerUsage().toLocal8Bit().constData(), stderr);
    return kExitUsage;
}

// Reads the script as the studio reads it: a script it would not open does not run here either.
bool readScript(const QString& path, QString* text, QString* error)
{
    QFile file;
    const bool opened = path == QLatin1String("-")
        ? file.open(stdin, QIODevice::ReadOnly)
        : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    // `podman run IMAGE` without -i, or a scheduler, gives an empty standard
    // input: running nothing there would report a success.
    if (path == QLatin1String("-") && bytes.trimmed().isEmpty()) {
        *error = QStringLiteral("no script on standard input");
        return false;
    }
    ScriptEncoding encoding;
    if (!decodeScript(bytes, text, &encoding)) {
        *error = QStringLiteral("cannot read %1: not text in UTF-8, UTF-16, UTF-32 or GB18030")
                     .arg(path);
        return false;
    }
    return true;
}

// Starts the private display before anything opens a connection to one.
bool startPrivateDisplay(tavix::platform::PrivateDisplay* display, LogFormat format)
{
    std::string error;
    if (!display->start(kDisplayWidth, kDisplayHeight, kDisplayStartMs, &error)) {
        writeRunnerLine(stderr, format, QStringLiteral("error"),
                        QStringLiteral("vantor-run: no virtual display: %1")
                            .arg(QString::fromStdString(error)));
        return false;
    }
    qputenv("DISPLAY", QByteArray::fromStdString(display->name()));
    // The run drives this display alone, not a desktop session's compositor.
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

int runFile(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const ParsedOptions parsed = parseRunnerOptions(arguments);
    const RunnerOptions& options = parsed.options;
    const LogFormat format = options.logFormat;
    // From the start: Qt's own warnings keep to the format too.
    installRunnerMessageHandler(format);
    if (!parsed.error.isEmpty())
        return usage(format, parsed.error);
    if (options.help) {
        std::fputs(runnerUsage().toLocal8Bit().constData(), stdout);
        return kExitDone;
    }
    if (options.version) {
        std::printf("vantor-run %s\n", TAVIX_VERSION);
        return kExitDone;
    }

    QString text;
    QString error;
    if (!readScript(options.script, &text, &error))
        return usage(format, error);
    // Stopped at the very end of the process: made before anything connects to
    // it, it is destroyed after the engine's exit handlers, which still talk to
    // it (keys bound for typing are given back then). A server gone before them
    // would end the process from inside Xlib. A process that ends by a signal
    // takes it along (the server asked for that when it started).
    static tavix::platform::PrivateDisplay display;
    if (options.virtualDisplay && !startPrivateDisplay(&display, format))
        return kExitNoDisplay;

    // Each log.info text is printed once, here, on standard output.
    Log::setDebugLines(false);
    TavixMgr* manager = TavixMgr::instance();
    QObject::connect(manager, &TavixMgr::showDebugInfo, [format](const QString& line) {
        writeRunnerLine(stdout, format, QStringLiteral("info"), line);
    });

    if (options.script != QLatin1String("-"))
        setScriptFolder(QFileInfo(options.script).absolutePath());
    QJSEngine* engine = manager->engine();
    StopSignals stopSignals(engine, static_cast<long long>(options.timeoutSeconds * 1000));
    const RunOutcome outcome = runScriptText(*engine, text);
    HeldInput::instance().releaseAll();
    stopSignals.finish();
    TavixMgr::release();
    if (stopSignals.timedOut()) {
        writeRunnerLine(stderr, format, QStringLiteral("error"),
                        QStringLiteral("vantor-run: stopped after the time limit of %1 s")
                            .arg(options.timeoutSeconds));
        return kExitTimedOut;
    }
    if (outcome.uncaught) {
        // The first line as before, "(line n)" of the script file, then the
        // place the exception came from and its call stack.
        const QString report = QString::fromUtf8(trace::kUncaughtException).arg(outcome.message);
        const QString stack = outcome.report.section(QLatin1Char('\n'), 1);
        writeRunnerLine(stderr, format, QStringLiteral("error"),
                        QStringLiteral("%1 (line %2)").arg(report).arg(outcome.lineNumber)
                            + (stack.isEmpty() ? QString() : QLatin1Char('\n') + stack));
        return kExitUncaught;
    }
    return kExitDone;
}

}  // namespace

}  // namespace vantor

int main(int argc, char** argv)
{
    return vantor::runFile(argc, argv);
}
