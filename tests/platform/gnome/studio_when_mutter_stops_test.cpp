// The studio on the X display while its engine drives a headless Mutter of
// its own (TAVIX_BACKEND=gnome, tools/with-mutter.sh), driven from another X
// client as a user drives it: Mutter is stopped under a run of a script that
// moves, types and grabs in a loop. The run's calls fail with log lines within
// seconds, the window still answers (typing, stop, a second run), and the
// script's text is kept.
#include <signal.h>
#include <sys/types.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace tavix::test {
namespace {

constexpr const char* kNoMutter = "mutter, PipeWire or WirePlumber is not installed";

// What a user would leave running: it keeps going whatever the calls answer.
const QByteArray kScript =
    "// Moves, types and grabs until stopped.\n"
    "for (var round = 1; ; round++) {\n"
    "    cs.mouseMove(100 + round % 200, 200);\n"
    "    var typed = cs.typeText(\"ok\");\n"
    "    var colour = getColor(5, 5);\n"
    "    log.info(\"round \" + round + \": typed \" + typed + \", colour '\" "
    "+ colour + \"'\");\n"
    "    sleep(20);\n"
    "}\n";

// tools/with-mutter.sh kept open: its compositor, bus and PipeWire live
// until the object goes.
class Mutter {
public:
    Mutter()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"WAYLAND_DISPLAY", "SWAYSOCK", "TAVIX_BACKEND", "DBUS_SESSION_BUS_ADDRESS"})
            environment.remove(name);
        process_.setProcessEnvironment(environment);
        // Tells what a client needs, then holds the session open until its input closes.
        const QString tell = QStringLiteral(
            "for name in WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS PIPEWIRE_REMOTE TAVIX_MUTTER_PID;"
            " do echo \"$name=${!name}\"; done; echo ready; exec cat >/dev/null");
        process_.start("bash",
                       {QStringLiteral(TAVIX_SOURCE_TOOLS "/with-mutter.sh"), "bash", "-c", tell});
        (void)QTest::qWaitFor(
            [&] {
                process_.waitForReadyRead(20);
                out_ += process_.readAllStandardOutput();
                return out_.contains("ready\n") || process_.state() == QProcess::NotRunning;
            },
            30000);
        for (const QByteArray& line : out_.split('\n')) {
            const int equals = line.indexOf('=');
            if (equals > 0)
                values_.insert(QString::fromUtf8(line.left(equals)),
                               QString::fromUtf8(line.mid(equals + 1)));
        }
    }
    ~Mutter()
    {
        // A stopped compositor ignores the script's TERM until it is killed.
        if (pid() > 0)
            ::kill(pid_t(pid()), SIGKILL);
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    bool missing() const
    {
        return process_.state() == QProcess::NotRunning && process_.exitCode() == 77;
    }
    bool ready() const { return out_.contains("ready\n") && pid() > 0; }
    QString failure() { return QString::fromUtf8(process_.readAllStandardError()); }
    qint64 pid() const { return values_.value("TAVIX_MUTTER_PID").toLongLong(); }
    QString value(const QString& name) const { return values_.value(name); }

private:
    QProcess process_;
    QByteArray out_;
    QHash<QString, QString> values_;
};

// Vantor with its window on the X display (xcb) and its engine on `mutter`,
// with a home and runtime folder of its own.
class Studio {
public:
    Studio(const Mutter& mutter, const QString& script)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        QDir(home.path()).mkdir("runtime");
        QFile::setPermissions(home.filePath("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("TAVIX_BACKEND", "gnome");
        for (const char* name : {"WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "PIPEWIRE_REMOTE"})
            environment.insert(name, mutter.value(name));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(TAVIX_VANTOR), {script});
    }
    ~Studio()
    {
        process.kill();
        process.waitForFinished(5000);
    }

    QString log()
    {
        out += QString::fromUtf8(process.readAll());
        return out;
    }
    // Waits until the log from `from` on matches `pattern`; the match's end, or -1.
    int waitFor(const QString& pattern, int from, int ms)
    {
        const QRegularExpression wanted(pattern, QRegularExpression::MultilineOption);
        int end = -1;
        (void)QTest::qWaitFor(
            [&] {
                process.waitForReadyRead(10);
                const QRegularExpressionMatch match = wanted.match(log(), from);
                end = match.hasMatch() ? match.capturedEnd() : -1;
                return end >= 0 || process.state() == QProcess::NotRunning;
            },
            ms);
        return end;
    }

    QTemporaryDir home;
    QProcess process;
    QString out;
};

QString xdotool(const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.start("xdotool", arguments);
    process.waitForFinished(10000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Keys (xdotool names) or, with `text`, typed text, into `window` as a user types them.
bool typeInto(const QString& window, const QStringList& keys, const QString& text = {})
{
    int code = 0;
    xdotool({"windowfocus", "--sync", window}, &code);
    for (const QString& key : keys) {
        if (code == 0)
            xdotool({"key", "--clearmodifiers", key}, &code);
    }
    if (code == 0 && !text.isEmpty())
        xdotool({"type", "--delay", "20", text}, &code);
    return code == 0;
}

QString windowName(const QString& window)
{
    return xdotool({"getwindowname", window});
}

// What the X display shows now, kept for a look when TAVIX_SCREENSHOT_DIR names a folder.
void keepScreenshot(const QString& name)
{
    const QString folder = qEnvironmentVariable("TAVIX_SCREENSHOT_DIR");
    if (folder.isEmpty() || !QGuiApplication::primaryScreen())
        return;
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name + ".png"));
}

struct Stop {
    const char* name;
    int signal;
    // Whether the screenshot tool is tried too. Its first grab opens a
    // session of the studio's own, which a hung Mutter answers only at the
    // set-up deadline (5 s): once for a hung one, once for a gone one.
    bool screenshotTool;
};

void PrintTo(const Stop& stop, std::ostream* out)
{
    *out << stop.name;
}

class StudioWhenMutterStops : public ::testing::TestWithParam<Stop> {};

TEST_P(StudioWhenMutterStops, CallsFailPromptlyAndTheWindowStillAnswers)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "runs on an X display";
    Mutter mutter;
    if (mutter.missing())
        GTEST_SKIP() << kNoMutter;
    ASSERT_TRUE(mutter.ready()) << mutter.failure().toStdString();

    QTemporaryDir scripts;
    const QString path = scripts.filePath("loop.js");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kScript);
    }
    Studio studio(mutter, path);
    QString window;
    (void)QTest::qWaitFor(
        [&] {
            window = xdotool({"search", "--all", "--onlyvisible", "--pid",
                              QString::number(studio.process.processId()), "--name", "^Lumora"});
            return !window.isEmpty() || studio.process.state() == QProcess::NotRunning;
        },
        30000);
    ASSERT_FALSE(window.isEmpty()) << "no studio window (another Vantor of this user running?)\n"
                                   << studio.log().toStdString();
    window = window.split('\n').first();

    // The run works through Mutter first.
    ASSERT_TRUE(typeInto(window, {"ctrl+F5"}));
    ASSERT_GE(studio.waitFor("^round 3: typed true, colour '#[0-9a-f]{6}'$", 0, 15000), 0)
        << studio.log().toStdString();
    EXPECT_TRUE(studio.log().contains("Backend gnome: TAVIX_BACKEND=gnome"))
        << studio.log().toStdString();

    // Mutter goes under the run.
    const int killedAt = studio.log().size();
    ASSERT_EQ(::kill(pid_t(mutter.pid()), GetParam().signal), 0);
    // Each kind of call fails and says so; the rounds go on.
    const int failedAt = studio.waitFor("^round (\\d+): typed false, colour ''$", killedAt, 3000);
    ASSERT_GE(failedAt, 0) << "no failed round within 3 s of the signal\n"
                           << studio.log().mid(killedAt).toStdString();
    const QString afterKill = studio.log().mid(killedAt);
    EXPECT_TRUE(afterKill.contains("GNOME: ")) << afterKill.toStdString();
    const int failedRound =
        QRegularExpression("^round (\\d+): typed false", QRegularExpression::MultilineOption)
            .match(afterKill)
            .captured(1)
            .toInt();
    EXPECT_GE(
        studio.waitFor(QStringLiteral("^round %1: typed false, colour ''$").arg(failedRound + 2),
                       killedAt, 5000),
        0)
        << "the rounds stopped coming\n"
        << studio.log().mid(killedAt).toStdString();

    // The window answers while the run goes on: the editor takes typed text.
    ASSERT_TRUE(typeInto(window, {"ctrl+End"}, "// kept"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return windowName(window).endsWith("*]"); }, 3000))
        << windowName(window).toStdString();
    keepScreenshot(QStringLiteral("mutter-stopped-%1").arg(GetParam().name));

    // Its stop key ends the run at once.
    int from = studio.log().size();
    ASSERT_TRUE(typeInto(window, {"shift+F5"}));
    ASSERT_GE(studio.waitFor("^■ 运行已停止", from, 3000), 0)
        << studio.log().mid(from).toStdString();

    // A second run starts and fails at its first round, then stops.
    from = studio.log().size();
    ASSERT_TRUE(typeInto(window, {"ctrl+F5"}));
    ASSERT_GE(studio.waitFor("^▶ 开始运行", from, 3000), 0) << studio.log().mid(from).toStdString();
    EXPECT_GE(studio.waitFor("^round 1: typed false, colour ''$", from, 3000), 0)
        << studio.log().mid(from).toStdString();
    EXPECT_TRUE(studio.log().mid(from).contains("GNOME: ")) << studio.log().mid(from).toStdString();
    from = studio.log().size();
    ASSERT_TRUE(typeInto(window, {"shift+F5"}));
    ASSERT_GE(studio.waitFor("^■ 运行已停止", from, 3000), 0)
        << studio.log().mid(from).toStdString();

    // The screenshot tool says it has no screen, and the window comes back.
    if (GetParam().screenshotTool) {
        from = studio.log().size();
        ASSERT_TRUE(typeInto(window, {"alt+s"}));
        const QString pid = QString::number(studio.process.processId());
        QString box;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                box = xdotool(
                    {"search", "--all", "--onlyvisible", "--pid", pid, "--name", "^屏幕截图$"});
                return !box.isEmpty();
            },
            10000))
            << studio.log().mid(from).toStdString();
        EXPECT_GE(studio.waitFor("^Screen capture: .* cannot be grabbed", from, 1000), 0)
            << studio.log().mid(from).toStdString();
        if (!box.isEmpty()) {
            EXPECT_TRUE(typeInto(box.split('\n').first(), {"Return"}));
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return xdotool(
                           {"search", "--all", "--onlyvisible", "--pid", pid, "--name", "^Lumora"})
                    == window;
            },
            5000))
            << "the studio's window did not come back";
    }

    // The script is the user's, with what was typed, and saves as it is.
    ASSERT_TRUE(typeInto(window, {"ctrl+s"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !windowName(window).endsWith("*]"); }, 3000))
        << windowName(window).toStdString();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), kScript + "// kept");

    // File > 退出 (the menu's last entry) ends the studio without a hang.
    ASSERT_EQ(studio.process.state(), QProcess::Running) << studio.log().toStdString();
    ASSERT_TRUE(typeInto(window, {"alt+f", "Up", "Return"}));
    EXPECT_TRUE(studio.process.waitForFinished(5000)) << "the studio did not end";
    EXPECT_EQ(studio.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(studio.process.exitCode(), 0) << studio.log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, StudioWhenMutterStops,
                         ::testing::Values(Stop{"TERM", SIGTERM, false},
                                           Stop{"KILL", SIGKILL, true},
                                           Stop{"STOP", SIGSTOP, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavix::test
