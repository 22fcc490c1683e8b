// The Vantor program on a desktop of the test's own, driven from another X
// client as a user drives it, with and without a window manager: a run does
// not click the studio's own copy of a picture, the studio comes back after
// every way a run ends or pauses, a second start hands its file over, and the
// windows stay on the screen.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "private_desktop.h"

namespace {

using vantor::test::PrivateDesktop;

QByteArray pngDataUrl(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return "data:image/png;base64," + file.readAll().toBase64();
}

// A started program and everything it has written so far.
struct Program {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QByteArray out, err;

    void read()
    {
        out += process->readAllStandardOutput();
        err += process->readAllStandardError();
    }
    // Waits until standard output (or error) holds `text`.
    bool waitFor(const QByteArray& text, bool onError, int ms = 15000)
    {
        return QTest::qWaitFor(
            [&] {
                process->waitForReadyRead(20);
                read();
                return (onError ? err : out).contains(text);
            },
            ms);
    }
    ~Program()
    {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
};

class StudioDesktop {
public:
    StudioDesktop(QSize size, bool windowManager) : desktop(size, windowManager)
    {
        environment = desktop.environment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        QDir(home.path()).mkdir("runtime");
        QFile::setPermissions(home.filePath("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    }

    QString write(const QString& name, const QByteArray& text)
    {
        QFile file(home.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return file.fileName();
    }
    QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void setHideWhileRunning(bool on)
    {
        QDir(home.path()).mkpath("config/Tavix");
        write("config/Tavix/Vantor.conf",
              QByteArray("[General]\nhideWhileRunning=") + (on ? "true" : "false") + "\n");
    }

    Program* start(const QString& program, const QStringList& arguments)
    {
        auto* started = new Program;
        programs.emplace_back(started);
        started->process->setProcessEnvironment(environment);
        started->process->setWorkingDirectory(home.path());
        started->process->start(program, arguments);
        started->process->waitForStarted(10000);
        return started;
    }
    Program* studio(const QStringList& arguments = {})
    {
        return start(qEnvironmentVariable("VANTOR"), arguments);
    }

    QString window(Program* program, const QString& name = "^Lumora", int ms = 30000)
    {
        QString id;
        QTest::qWaitFor(
            [&] {
                program->read();
                id = desktop.visibleWindow(program->process->processId(), name);
                return !id.isEmpty() || program->process->state() == QProcess::NotRunning;
            },
            ms);
        return id;
    }
    bool hidden(Program* program, int ms = 10000)
    {
        return QTest::qWaitFor(
            [&] {
                return desktop.visibleWindow(program->process->processId(), "^Lumora").isEmpty();
            },
            ms);
    }

    PrivateDesktop desktop;
    QTemporaryDir home;
    QProcessEnvironment environment;
    std::vector<std::unique_ptr<Program>> programs;
};

class StudioRuns : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(qEnvironmentVariableIsSet("VANTOR"));
        desk = std::make_unique<StudioDesktop>(QSize(1920, 1080), GetParam());
        ASSERT_TRUE(desk->desktop.ok()) << "no private Xvfb";
    }
    std::unique_ptr<StudioDesktop> desk;
};

TEST_P(StudioRuns, APictureInTheEditorIsNotClickedTheTargetIs)
{
    // The target sits beside the studio, below the editor's copy of its picture,
    // so a search that saw the editor would find that copy first.
    Program* target = desk->start(qEnvironmentVariable("CLICK_TARGET"),
                                  {desk->home.filePath("target.png"), "1650", "900"});
    ASSERT_TRUE(target->waitFor("ready", false)) << target->err.constData();
    const QString targetWindow = desk->window(target, "^click target$");
    ASSERT_FALSE(targetWindow.isEmpty());
    const QByteArray url = pngDataUrl(desk->home.filePath("target.png"));
    ASSERT_FALSE(url.isEmpty());
    const QString script = desk->write(
        "click.js",
        "var done = imagev.mouseLeftClick(\"" + url + "\");\nlog.info('clicked ' + done);\n");

    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden while running" : "kept on the screen");
        desk->setHideWhileRunning(hide);
        Program* studio = desk->studio({script});
        const QString window = desk->window(studio);
        ASSERT_FALSE(window.isEmpty()) << studio->err.constData();
        // Where the picture is now that the window manager has placed the target.
        const QPoint centre =
            desk->desktop.clientRect(targetWindow).topLeft() + QPoint(20 + 24, 20 + 16);
        const int pressesBefore = target->out.count("press");
        ASSERT_TRUE(desk->desktop.keys(window, {"ctrl+F5"}));
        ASSERT_TRUE(studio->waitFor("■ 运行结束", true)) << studio->err.constData();
        EXPECT_TRUE(studio->err.contains("clicked true")) << studio->err.constData();
        ASSERT_TRUE(target->waitFor(QByteArray("press"), false, 5000));
        target->read();
        EXPECT_EQ(target->out.count("press"), pressesBefore + 1);
        const QByteArray last =
            target->out.mid(target->out.lastIndexOf("press")).split('\n').first();
        EXPECT_EQ(last, QStringLiteral("press %1 %2").arg(centre.x()).arg(centre.y()).toLatin1());
        EXPECT_FALSE(desk->window(studio, "^Lumora", 5000).isEmpty()) << "the studio is back";
        studio->process->kill();
        studio->process->waitForFinished(5000);
    }
}

TEST_P(StudioRuns, TheStudioComesBackAfterAStopAnExceptionAndAtABreakpoint)
{
    const struct {
        const char* what;
        const char* script;
        QStringList keys;  // typed into the studio to start
        std::function<void(StudioDesktop&, Program*)> then;
        const char* says;
    } cases[] = {
        {"global stop key",
         "while (true) { sleep(10); }\n",
         {"ctrl+F5"},
         [](StudioDesktop& d, Program*) {
             d.desktop.xdotool({"key", "ctrl+alt+shift+x"});
         },
         "■ 运行已被全局停止键 Ctrl+Alt+Shift+X 停止"},
        {"uncaught exception",
         "sleep(300);\nnull.x();\n",
         {"ctrl+F5"},
         nullptr,
         "✖ 运行失败（第 2 行）：TypeError"},
        {"breakpoint",
         "sleep(300);\nlog.info('two');\n",
         {"ctrl+Home", "Down", "F9", "F5"},
         nullptr,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Program* studio = desk->studio({desk->write("case.js", c.script)});
        const QString window = desk->window(studio);
        ASSERT_FALSE(window.isEmpty()) << studio->err.constData();
        ASSERT_TRUE(desk->desktop.keys(window, c.keys));
        ASSERT_TRUE(desk->hidden(studio)) << "the studio stays on the screen while the script runs";
        if (c.then)
            c.then(*desk, studio);
        const QString back = desk->window(studio, "^Lumora", 10000);
        ASSERT_FALSE(back.isEmpty()) << "the studio did not come back";
        if (c.says) {
            EXPECT_TRUE(studio->waitFor(c.says, true, 5000)) << studio->err.constData();
        } else {
            // Paused before line 2: nothing logged yet, the run goes on.
            QTest::qWait(200);
            studio->read();
            EXPECT_FALSE(studio->err.contains("two")) << studio->err.constData();
            EXPECT_FALSE(studio->err.contains("■")) << studio->err.constData();
            ASSERT_TRUE(desk->desktop.keys(back, {"shift+F5"}));
            EXPECT_TRUE(studio->waitFor("■ 运行已停止", true, 5000)) << studio->err.constData();
        }
        studio->process->kill();
        studio->process->waitForFinished(5000);
    }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, StudioRuns, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "openbox" : "bare"; });

TEST(StudioInstances, ASecondStartHandsItsFileOverAndOnlyRaisesWithoutOne)
{
    StudioDesktop desk(QSize(1280, 800), true);
    ASSERT_TRUE(desk.desktop.ok());
    const QString a = desk.write("a.js", "log.info('a');\n");
    const QString b = desk.write("b.js", "log.info('b');\n");
    Program* first = desk.studio({a});
    const QString window = desk.window(first);
    ASSERT_FALSE(window.isEmpty()) << first->err.constData();
    ASSERT_TRUE(desk.desktop.keys(window, {"ctrl+End", "x"}));  // unsaved
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return desk.desktop.xdotool({"getwindowname", window}).endsWith("*]");
        },
        5000));

    // Asked about the change: cancelled keeps a.js, saved opens b.js.
    for (const char* answer : {"Escape", "Return"}) {
        SCOPED_TRACE(answer);
        Program* second = desk.studio({b});
        ASSERT_TRUE(second->process->waitForFinished(10000)) << "the second start did not end";
        EXPECT_EQ(second->process->exitCode(), 0);
        EXPECT_EQ(second->process->exitStatus(), QProcess::NormalExit);
        const QString box = desk.window(first, "^Lumora$", 10000);
        ASSERT_FALSE(box.isEmpty()) << "no question about the unsaved change";
        // The window manager hands the focus to the new box; then the user answers.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return desk.desktop.xdotool({"getactivewindow"}) == box; }, 5000));
        ASSERT_TRUE(desk.desktop.keys(box, {answer}));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return desk.window(first, "^Lumora$", 100).isEmpty(); }, 5000));
    }
    EXPECT_EQ(desk.read(a), "log.info('a');\nx");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return desk.desktop.xdotool({"getwindowname", window})
                == QStringLiteral("Lumora - [%1]").arg(b);
        },
        5000))
        << desk.desktop.xdotool({"getwindowname", window}).toStdString();

    // Without a file: the minimised studio comes back to the screen.
    desk.desktop.xdotool({"windowminimize", "--sync", window});
    ASSERT_TRUE(desk.hidden(first));
    Program* third = desk.studio();
    ASSERT_TRUE(third->process->waitForFinished(10000));
    EXPECT_EQ(third->process->exitCode(), 0);
    EXPECT_FALSE(desk.window(first, "^Lumora", 10000).isEmpty()) << "not raised";
    EXPECT_EQ(desk.desktop.xdotool({"search", "--onlyvisible", "--name", "^Lumora"})
                  .split(QLatin1Char(10))
                  .size(),
              1)
        << "one studio";
}

TEST(StudioPlacement, WindowsStayOnASmallScreenAndComeBackWhereTheyWere)
{
    StudioDesktop desk(QSize(1024, 700), true);
    ASSERT_TRUE(desk.desktop.ok());
    const QRect screen(0, 0, 1024, 700);
    Program* studio = desk.studio();
    const QString window = desk.window(studio);
    ASSERT_FALSE(window.isEmpty()) << studio->err.constData();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return screen.contains(desk.desktop.frameRect(window)); }, 3000))
        << "frame off the screen after start";
    QTest::qWait(1600);  // past the studio's own corrections: what stays is the place
    const QRect place = desk.desktop.clientRect(window);
    ASSERT_TRUE(screen.contains(desk.desktop.frameRect(window)));

    // Alt+S: the capture overlay, cancelled with Escape.
    ASSERT_TRUE(desk.desktop.keys(window, {"alt+s"}));
    ASSERT_TRUE(desk.hidden(studio));
    // The overlay covers the whole screen and has the focus: Escape goes to it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QString focused = desk.desktop.xdotool({"getwindowfocus"});
            return focused != window && desk.desktop.clientRect(focused) == screen;
        },
        5000))
        << "no capture overlay";
    desk.desktop.xdotool({"key", "--clearmodifiers", "Escape"});
    ASSERT_FALSE(desk.window(studio, "^Lumora", 5000).isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return desk.desktop.clientRect(window) == place; }, 3000))
        << "after Alt+S at " << desk.desktop.clientRect(window).x() << ","
        << desk.desktop.clientRect(window).y() << " instead of " << place.x() << "," << place.y();

    // Alt+R: the recorder, whole on the screen, closed with its stop button.
    ASSERT_TRUE(desk.desktop.keys(window, {"alt+r"}));
    const QString recorder = desk.window(studio, "^RPA", 5000);
    ASSERT_FALSE(recorder.isEmpty());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return screen.contains(desk.desktop.frameRect(recorder)); }, 3000))
        << "recorder frame " << desk.desktop.frameRect(recorder).x() << "+"
        << desk.desktop.frameRect(recorder).width();
    // 结束录制: 120..201 across, 30..58 down in the window's centre (the
    // empty menu bar above it has hardly any height).
    const QPoint stop = desk.desktop.clientRect(recorder).topLeft() + QPoint(160, 48);
    desk.desktop.xdotool(
        {"mousemove", "--sync", QString::number(stop.x()), QString::number(stop.y())});
    desk.desktop.xdotool({"click", "1"});
    ASSERT_FALSE(desk.window(studio, "^Lumora", 5000).isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return desk.desktop.clientRect(window) == place; }, 3000))
        << "after Alt+R at " << desk.desktop.clientRect(window).x() << ","
        << desk.desktop.clientRect(window).y();
}

}  // namespace
