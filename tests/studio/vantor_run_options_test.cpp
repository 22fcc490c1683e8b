// vantor-run's command line: the parser's table, and the options at work in a
// real child process (time limit, private display, JSON lines).
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "runner_options.h"

#include <X11/Xlib.h>

namespace vantor {
namespace {

struct OptionCase {
    QStringList arguments;
    QString error;  // a part of the message, or empty for a valid line
    bool help = false;
    bool version = false;
    bool virtualDisplay = false;
    double timeout = 0;
    LogFormat format = LogFormat::Text;
    QString script;
};

TEST(RunnerOptions, ParsesTheTableOfCommandLines)
{
    const OptionCase cases[] = {
        {{"a.js"}, {}, false, false, false, 0, LogFormat::Text, "a.js"},
        {{"--help"}, {}, true},
        {{"-h", "ignored.js", "more.js"}, {}, true},
        {{"--version"}, {}, false, true},
        {{"--timeout", "2.5", "a.js"}, {}, false, false, false, 2.5, LogFormat::Text, "a.js"},
        {{"a.js", "--timeout=7"}, {}, false, false, false, 7, LogFormat::Text, "a.js"},
        {{"--virtual-display", "--log-format", "json", "-"},
         {},
         false,
         false,
         true,
         0,
         LogFormat::Json,
         "-"},
        {{"--log-format=text", "--", "--odd-name.js"},
         {},
         false,
         false,
         false,
         0,
         LogFormat::Text,
         "--odd-name.js"},
        {{"--timeout", "0", "a.js"}, "--timeout takes"},
        {{"--timeout", "-3", "a.js"}, "--timeout takes"},
        {{"--timeout", "soon", "a.js"}, "--timeout takes"},
        {{"--timeout", "nan", "a.js"}, "--timeout takes"},
        {{"--timeout", "1e12", "a.js"}, "--timeout takes"},
        {{"a.js", "--timeout"}, "--timeout needs a value"},
        {{"--log-format", "xml", "a.js"}, "--log-format takes"},
        {{"--verbose", "a.js"}, "unknown option --verbose"},
        {{}, "no script file given"},
        {{"a.js", "b.js"}, "expected exactly one script file"},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ParsedOptions parsed = parseRunnerOptions(c.arguments);
        if (!c.error.isEmpty()) {
            EXPECT_TRUE(parsed.error.contains(c.error)) << parsed.error.toStdString();
            continue;
        }
        ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
        EXPECT_EQ(parsed.options.help, c.help);
        EXPECT_EQ(parsed.options.version, c.version);
        EXPECT_EQ(parsed.options.virtualDisplay, c.virtualDisplay);
        EXPECT_DOUBLE_EQ(parsed.options.timeoutSeconds, c.timeout);
        EXPECT_EQ(parsed.options.logFormat, c.format);
        EXPECT_EQ(parsed.options.script, c.script);
    }
}

struct RunResult {
    int exitCode = -1;
    qint64 elapsedMs = 0;
    QByteArray out;
    QByteArray err;
};

class RunnerProcess : public ::testing::Test {
protected:
    QString write(const QByteArray& text)
    {
        QFile file(dir_.filePath("script.js"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }

    RunResult run(const QStringList& arguments,
                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                  const QByteArray& input = {})
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir_.path());
        QElapsedTimer clock;
        clock.start();
        process.start(qEnvironmentVariable("VANTOR_RUN"), arguments);
        process.write(input);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(60000)) << "vantor-run did not finish";
        RunResult result;
        result.elapsedMs = clock.elapsed();
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

    QTemporaryDir dir_;
};

TEST_F(RunnerProcess, HelpNamesEveryOptionAndEveryExitCodeAndVersionPrintsIt)
{
    const RunResult help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* named : {"--help", "--version", "--timeout", "--virtual-display",
                              "--log-format", "124", "130", "143"})
        EXPECT_TRUE(help.out.contains(named)) << named;
    const RunResult version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith("vantor-run " TAVIX_VERSION "\n")) << version.out.data();
    const RunResult wrong = run({"--frobnicate", write("log.info('ran');")});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.out.isEmpty()) << "a refused command line runs nothing";
    EXPECT_TRUE(wrong.err.contains("unknown option --frobnicate"));
}

TEST_F(RunnerProcess, JsonLinesParseKeepChineseAndTellTheLevel)
{
    const RunResult result = run({"--log-format", "json",
                                  write("log.info('你好，世界');\nlog.info('two\\nlines');\n"
                                        "throw new Error('坏了');\n")});
    EXPECT_EQ(result.exitCode, 1);
    const QList<QByteArray> out = result.out.trimmed().split('\n');
    ASSERT_EQ(out.size(), 2) << result.out.data();
    QStringList texts;
    for (const QByteArray& line : out) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        EXPECT_EQ(object.value("level").toString(), "info") << line.data();
        EXPECT_TRUE(
            QDateTime::fromString(object.value("time").toString(), Qt::ISODateWithMs).isValid())
            << line.data();
        texts << object.value("text").toString();
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("你好，世界"), "two\nlines"}));
    bool sawError = false;
    for (const QByteArray& line : result.err.trimmed().split('\n')) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        ASSERT_FALSE(object.isEmpty()) << "not a JSON line: " << line.data();
        if (object.value("level").toString() == "error") {
            sawError = true;
            EXPECT_TRUE(object.value("text").toString().contains(QStringLiteral("坏了")));
        }
    }
    EXPECT_TRUE(sawError) << result.err.data();
}

struct RefusalCase {
    QStringList arguments;  // "SCRIPT": a script that would log "ran"
    QByteArray input;
    bool hideXvfb = false;  // a PATH without the X server
    int exitCode;
    QByteArray message;
    bool json;
};

// Refused runs run nothing, say why on standard error, and keep to the log
// format: with JSON every line is an object a collector parses.
TEST_F(RunnerProcess, RefusalsRunNothingAndKeepToTheLogFormat)
{
    const QString script = write("log.info('ran');\n");
    const RefusalCase cases[] = {
        {{"--log-format", "json", "--frobnicate", "SCRIPT"},
         {},
         false,
         2,
         "unknown option --frobnicate",
         true},
        {{"--log-format=json", "missing.js"}, {}, false, 2, "cannot read missing.js", true},
        {{"--log-format", "json", "SCRIPT", "other.js"},
         {},
         false,
         2,
         "expected exactly one script file",
         true},
        // `podman run IMAGE` without -i: standard input is empty.
        {{"-"}, {}, false, 2, "no script on standard input", false},
        {{"--log-format", "json", "-"}, " \n\t\n", false, 2, "no script on standard input", true},
        {{"--log-format", "json", "--virtual-display", "SCRIPT"},
         {},
         true,
         3,
         "no virtual display",
         true},
        {{"--virtual-display", "SCRIPT"}, {}, true, 3, "no virtual display", false},
    };
    for (const RefusalCase& c : cases) {
        QStringList arguments = c.arguments;
        arguments.replaceInStrings(QRegularExpression("^SCRIPT$"), script);
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (c.hideXvfb)
            environment.insert("PATH", dir_.filePath("no-programs-here"));
        const RunResult result = run(arguments, environment, c.input);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.data();
        EXPECT_TRUE(result.out.isEmpty()) << result.out.data();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.data();
        const QList<QByteArray> lines = result.err.trimmed().split('\n');
        if (!c.json) {
            EXPECT_FALSE(result.err.startsWith('{')) << result.err.data();
            continue;
        }
        for (const QByteArray& line : lines) {
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            EXPECT_EQ(object.value("level").toString(), "error")
                << "not a JSON line: " << line.data();
        }
    }
}

TEST_F(RunnerProcess, AScriptOnStandardInputRuns)
{
    const RunResult result = run({"-"}, QProcessEnvironment::systemEnvironment(),
                                 "log.info('from stdin ' + (1 + 1));\n");
    EXPECT_EQ(result.exitCode, 0) << result.err.data();
    EXPECT_EQ(result.out, "from stdin 2\n");
}

// Xvfb processes alive now (not zombies) whose environment holds `marker`
// ("NAME=value"), inherited from the run that started them: other tests
// start and stop servers of their own meanwhile.
QSet<QString> runningServers(const QByteArray& marker)
{
    QSet<QString> servers;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile status("/proc/" + pid + "/status");
        QFile environ("/proc/" + pid + "/environ");
        if (!status.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = status.readAll();
        if (!text.startsWith("Name:\tXvfb\n") || text.contains("State:\tZ"))
            continue;
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(marker))
            servers << pid;
    }
    return servers;
}

TEST_F(RunnerProcess, AVirtualDisplayServesARunWithoutDisplayAndIsGoneAfterIt)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    const QByteArray marker =
        "TAVIX_RUN_TEST_MARK=" + QByteArray::number(QCoreApplication::applicationPid()) + "-"
        + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    environment.insert(QString::fromLatin1(marker.split('=').first()),
                       QString::fromLatin1(marker.split('=').last()));
    // Typing a character the layout lacks binds a spare key, given back at the
    // exit: the server must still be there then, or the run ends in Xlib. The
    // wait at the end lets the test see the run's own server.
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir_.path());
    process.start(qEnvironmentVariable("VANTOR_RUN"),
                  {"--virtual-display",
                   write("cs.mouseMove(321, 123);\n"
                         "cs.typeText('好');\n"
                         "log.info(getColor(5, 5));\n"
                         "sleep(1500);\n")});
    process.closeWriteChannel();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !runningServers(marker).isEmpty(); }, 20000))
        << "the run's own Xvfb was never seen";
    ASSERT_TRUE(process.waitForFinished(60000)) << "vantor-run did not finish";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().data();
    // Xvfb's screen starts black; without a display the colour would be empty.
    EXPECT_EQ(process.readAllStandardOutput(), "#000000\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return runningServers(marker).isEmpty(); }, 5000))
        << "the Xvfb started by the run is still running";
}

TEST_F(RunnerProcess, TheTimeLimitStopsAnEndlessLoopReleasesWhatItHoldsAndExits124)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        GTEST_SKIP() << "needs an X display";
    const RunResult result = run({"--timeout", "1", write("cs.keyDown(16);\nwhile (true) {}\n")});
    EXPECT_EQ(result.exitCode, 124) << result.err.data();
    EXPECT_LT(result.elapsedMs, 2000) << "one second of run, and the stop";
    EXPECT_TRUE(result.err.contains("Released what the script still held down: key 16 (Shift)"))
        << result.err.data();
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y,
                  &mask);
    EXPECT_EQ(mask & ShiftMask, 0u) << "Shift is still down on the server";
    XCloseDisplay(display);
}

TEST_F(RunnerProcess, TheTimeLimitStopsALongTextBeingTyped)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        GTEST_SKIP() << "needs an X display";
    XCloseDisplay(display);
    // 20 ms a character: a minute for the whole text.
    const RunResult result =
        run({"--timeout", "1", write("cs.typeText(new Array(3001).join('x'), 20);\n")});
    EXPECT_EQ(result.exitCode, 124) << result.err.data();
    EXPECT_LT(result.elapsedMs, 2000) << "one second of run, and the stop";
    EXPECT_TRUE(result.err.contains("typeText: interrupted after")) << result.err.data();
}

// A program that app.run started and that left one of its own running in the
// background: the stop at the time limit ends it too.
TEST_F(RunnerProcess, TheTimeLimitEndsWhatTheScriptsProgramsLeftRunning)
{
    const RunResult result =
        run({"--timeout", "1",
             write("log.info(app.run('sh', ['-c', 'sleep 100 & echo $!']).stdout.trim());\n"
                   "while (true) {}\n")});
    EXPECT_EQ(result.exitCode, 124) << result.err.data();
    const qint64 sleeper = result.out.trimmed().toLongLong();
    ASSERT_GT(sleeper, 0) << result.out.data();
    const auto gone = [&] {
        QFile status(QStringLiteral("/proc/%1/stat").arg(sleeper));
        if (!status.open(QIODevice::ReadOnly))
            return true;
        const QByteArray line = status.readAll();
        return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
    };
    EXPECT_TRUE(QTest::qWaitFor(gone, 3000)) << "sleep " << sleeper << " still runs";
}

}  // namespace
}  // namespace vantor
