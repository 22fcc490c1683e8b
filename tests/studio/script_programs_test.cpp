// app.run, app.isRunning and app.kill as scripts see them, and a stop of the
// run while a program runs.
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include "run_fixture.h"
#include "script_harness.h"
#include "tavix.h"

using vantor::test::evaluate;

namespace vantor::test {
namespace {

TEST(ScriptPrograms, RunGivesCodeOutputAndTimeOut)
{
    EXPECT_EQ(
        evaluate(
            "var r = app.run('sh', ['-c', 'echo \"$1\"; echo e >&2; exit 4', 'sh', 'a b \"c\"']);"
            "[r.code, r.stdout, r.stderr, r.timedOut].join('|')"),
        "4|a b \"c\"\n|e\n|false");
    EXPECT_EQ(evaluate("app.run('cat', [], {input: '你好', timeoutMs: 5000}).stdout"),
              QString::fromUtf8(u8"你好"));
    EXPECT_EQ(evaluate("app.run('true').code"), "0");
    EXPECT_EQ(
        evaluate("var t = app.run('sleep', [5], {timeoutMs: 200}); [t.code, t.timedOut].join()"),
        "-1,true");
    EXPECT_EQ(evaluate("var m = app.run('tavix-no-such-program'); [m.code, "
                       "m.stderr.indexOf('cannot start') == 0].join()"),
              "-1,true");
    // Wrong kinds of arguments give the same shape of answer, never an exception.
    EXPECT_EQ(evaluate("var w = app.run('echo', 'not a list'); [w.code, w.timedOut, "
                       "w.stderr.length > 0].join()"),
              "-1,false,true");
    EXPECT_EQ(
        evaluate("[app.isRunning('tavix-no-such-program'), app.kill(0), app.kill(-1)].join()"),
        "false,false,false");
}

class ScriptProgramStop : public RunFixture {};

TEST_F(ScriptProgramStop, StopDuringALongProgramKillsIt)
{
    // The script writes the program's pid where the test can read it.
    QTemporaryDir dir;
    const QString pidFile = dir.filePath("pid");
    useScript(
        "log.info('starting');\n"
        "app.run('sh', ['-c', 'echo $$ > \"$0\"; exec sleep 60', '"
        + pidFile + "']);\nlog.info('after');\n");
    controls.run();
    qint64 pid = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QFile file(pidFile);
            if (file.open(QIODevice::ReadOnly))
                pid = file.readAll().trimmed().toLongLong();
            return pid > 0;
        },
        10000));
    QElapsedTimer timer;
    timer.start();
    controls.stop();
    ASSERT_TRUE(waitForEnd(5000));
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/%1").arg(pid)));
    EXPECT_FALSE(events.contains("log after"));
}

bool gone(qint64 pid)
{
    // A zombie is gone for the user: only its table entry is left.
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = status.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}

// A program that ended by itself but left one of its own running in the
// background: a stop of the run ends it; a run that ends by itself leaves it.
TEST_F(ScriptProgramStop, StopEndsWhatFinishedProgramsLeftRunning)
{
    const char* script =
        "var r = app.run('sh', ['-c', 'sleep 100 & echo $!']);\n"
        "log.info('left ' + r.stdout.trim() + ' ' + r.code);\n";
    useScript(QString::fromLatin1(script) + "while (true) {}\n");
    controls.run();
    ASSERT_TRUE(waitForEvent("log left "));
    const QStringList parts = positionsAndLogs().filter("log left ").value(0).split(' ');
    ASSERT_EQ(parts.size(), 4) << parts.join(' ').toStdString();
    EXPECT_EQ(parts[3], "0");
    const qint64 sleeper = parts[2].toLongLong();
    ASSERT_GT(sleeper, 0);
    EXPECT_FALSE(gone(sleeper));
    controls.stop();
    ASSERT_TRUE(waitForEnd(5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone(sleeper); }, 3000));
}

TEST_F(ScriptProgramStop, RunEndingByItselfLeavesThemRunning)
{
    useScript(
        "var r = app.run('sh', ['-c', 'sleep 100 & echo $!']);\n"
        "log.info('left ' + r.stdout.trim());\n");
    controls.run();
    ASSERT_TRUE(waitForEnd(10000));
    const QStringList parts = positionsAndLogs().filter("log left ").value(0).split(' ');
    ASSERT_EQ(parts.size(), 3) << positionsAndLogs().join('\n').toStdString();
    const qint64 sleeper = parts[2].toLongLong();
    ASSERT_GT(sleeper, 0);
    // Let go at the end: a stop of a later run does not reach it.
    EXPECT_EQ(TX_program_stopAll(), 0);
    EXPECT_FALSE(gone(sleeper));
    EXPECT_TRUE(TX_program_kill(int(sleeper)));
}

}  // namespace
}  // namespace vantor::test
