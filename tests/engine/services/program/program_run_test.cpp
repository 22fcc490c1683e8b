// Programs run and waited for through the program family: real programs,
// their output, input, exit codes, time-outs and stops.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

#include "log_capture.h"
#include "tavix.h"

using tavix::test::LogCapture;

namespace {

struct Result {
    int code = -2;
    QString out;
    QString err;
    bool timedOut = false;
};

Result run(const char* program, const QByteArray& arguments, const QByteArray& options = {})
{
    const char* text = TX_program_run(program, arguments.constData(), options.constData());
    EXPECT_NE(text, nullptr);
    Result result;
    if (!text)
        return result;
    const QJsonObject object = QJsonDocument::fromJson(text).object();
    result.code = object["code"].toInt(-2);
    result.out = object["stdout"].toString();
    result.err = object["stderr"].toString();
    result.timedOut = object["timedOut"].toBool();
    return result;
}

bool processExists(qint64 pid)
{
    // A zombie is gone for the user: only its table entry is left.
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = status.readAll();
    const int close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) != "Z";
}

bool waitGone(qint64 pid, int ms = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (processExists(pid)) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(10);
    }
    return true;
}

struct Case {
    const char* name;
    const char* program;
    const char* arguments;
    const char* options;
    int code;
    const char* out;
    const char* err;
};

TEST(ProgramRun, TableOfPrograms)
{
    const Case cases[] = {
        {"exit code", "sh", R"(["-c", "exit 3"])", nullptr, 3, "", ""},
        {"zero", "true", nullptr, "", 0, "", ""},
        {"stderr apart", "sh", R"(["-c", "echo out; echo err >&2; exit 1"])", nullptr, 1, "out\n",
         "err\n"},
        {"arguments as they are", "printf",
         R"(["[%s]\n", "a b", "\"q'\" \\", "中文 参数", "$HOME", "*", ""])", nullptr, 0,
         "[a b]\n[\"q'\" \\]\n[中文 参数]\n[$HOME]\n[*]\n[]\n", ""},
        {"numbers as text", "printf", R"(["%s-%s-%s", 7, 2.5, true])", nullptr, 0, "7-2.5-true",
         ""},
        {"standard input", "cat", "[]", R"({"input": "line 1\n第二行"})", 0, "line 1\n第二行", ""},
        {"no input: empty", "cat", nullptr, nullptr, 0, "", ""},
        {"invalid UTF-8 replaced", "printf", R"(["\\377a\\300\\n"])", nullptr, 0,
         "\xef\xbf\xbd"
         "a\xef\xbf\xbd\n",
         ""},
        {"environment added", "sh", R"(["-c", "echo \"$TAVIX_A|$TAVIX_B|${PATH:+path}\""])",
         R"({"env": {"TAVIX_A": "一", "TAVIX_B": 2}})", 0, "一|2|path\n", ""},
        {"killed by a signal", "sh", R"(["-c", "kill -9 $$"])", nullptr, -1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = run(c.program, c.arguments, c.options);
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.out.toStdString(), c.out);
        EXPECT_EQ(result.err.toStdString(), c.err);
        EXPECT_FALSE(result.timedOut);
    }
}

TEST(ProgramRun, WorkingFolder)
{
    QTemporaryDir dir;
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const Result here = run("pwd", "[]", QJsonDocument(QJsonObject{{"cwd", folder}}).toJson());
    EXPECT_EQ(here.code, 0);
    EXPECT_EQ(here.out, folder + "\n");
    const Result missing =
        run("pwd", "[]", QJsonDocument(QJsonObject{{"cwd", folder + "/none"}}).toJson());
    EXPECT_EQ(missing.code, -1);
    EXPECT_TRUE(missing.err.contains("working folder")) << missing.err.toStdString();
}

TEST(ProgramRun, MissingProgramGivesMinusOneAndTheReason)
{
    for (const char* program : {"tavix-no-such-program", "/nonexistent/bin/tool", ""}) {
        SCOPED_TRACE(program);
        LogCapture log;
        const Result result = run(program, R"(["x"])");
        EXPECT_EQ(result.code, -1);
        EXPECT_TRUE(result.err.startsWith("cannot start")) << result.err.toStdString();
        EXPECT_TRUE(log.contains("cannot start"));
    }
    EXPECT_TRUE(run("tavix-no-such-program", nullptr).err.contains("No such file or directory"));
    EXPECT_EQ(TX_program_run(nullptr, nullptr, nullptr) != nullptr, true);
}

TEST(ProgramRun, LargeOutputAndInputFlowBothWays)
{
    // Ten megabytes out while a megabyte goes in: neither side may wait for the other.
    const Result big = run("sh", R"(["-c", "head -c 10485760 /dev/zero | tr '\\0' a"])");
    EXPECT_EQ(big.code, 0);
    EXPECT_EQ(big.out.size(), 10485760);
    EXPECT_EQ(big.out.count('a'), 10485760);
    const QString input = QString(1 << 20, QChar('x'));
    const Result echoed = run("cat", "[]", QJsonDocument(QJsonObject{{"input", input}}).toJson());
    EXPECT_EQ(echoed.code, 0);
    EXPECT_TRUE(echoed.out == input);
    // A program that reads nothing: the input is dropped, not a crash (no SIGPIPE).
    const Result deaf = run("true", "[]", QJsonDocument(QJsonObject{{"input", input}}).toJson());
    EXPECT_EQ(deaf.code, 0);
}

TEST(ProgramRun, TimeOutKillsTheProgramAndWhatItStarted)
{
    QElapsedTimer timer;
    timer.start();
    LogCapture log;
    const Result result =
        run("sh", R"(["-c", "sleep 30 & echo $$ $!; wait"])", R"({"timeoutMs": 300})");
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(result.code, -1);
    EXPECT_TRUE(log.contains("time-out"));
    const QStringList pids = result.out.trimmed().split(' ');
    ASSERT_EQ(pids.size(), 2) << result.out.toStdString();
    for (const QString& pid : pids)
        EXPECT_TRUE(waitGone(pid.toLongLong())) << pid.toStdString();
}

TEST(ProgramRun, StopAllEndsARunOnAnotherThread)
{
    EXPECT_EQ(TX_program_stopAll(), 0);
    Result result;
    QElapsedTimer timer;
    timer.start();
    std::thread waiter([&] { result = run("sleep", R"(["30"])"); });
    int stopped = 0;
    while (stopped == 0 && timer.elapsed() < 5000) {
        QThread::msleep(10);
        stopped = TX_program_stopAll();
    }
    waiter.join();
    EXPECT_EQ(stopped, 1);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(result.code, -1);
    EXPECT_FALSE(result.timedOut);
}

// Programs that ended by themselves and left programs of theirs running in
// the background, holding the output pipe or not, directly or through a
// subshell: the run returns at once; a stop ends them, a release lets them go.
TEST(ProgramRun, StopEndsWhatFinishedProgramsLeftRunning)
{
    std::vector<qint64> left;
    for (const char* script :
         {"sleep 100 & echo $!", "sleep 100 >/dev/null 2>&1 & echo $!", "(sleep 100 & echo $!)"}) {
        SCOPED_TRACE(script);
        const Result result = run("sh", QJsonDocument(QJsonArray{"-c", script}).toJson());
        EXPECT_EQ(result.code, 0);
        left.push_back(result.out.trimmed().toLongLong());
        ASSERT_GT(left.back(), 0) << result.out.toStdString();
        EXPECT_TRUE(processExists(left.back()));
    }
    EXPECT_EQ(TX_program_stopAll(), 3);
    for (const qint64 pid : left)
        EXPECT_TRUE(waitGone(pid)) << pid;
    EXPECT_EQ(TX_program_stopAll(), 0);

    const Result kept = run("sh", R"(["-c", "sleep 100 & echo $!"])");
    const qint64 pid = kept.out.trimmed().toLongLong();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(TX_program_releaseAll(), 1);
    EXPECT_EQ(TX_program_stopAll(), 0);
    EXPECT_TRUE(processExists(pid));
    EXPECT_TRUE(TX_program_kill(int(pid)));
    EXPECT_TRUE(waitGone(pid));
    // A program that left nothing running leaves nothing to stop.
    EXPECT_EQ(run("sh", R"(["-c", "sleep 0.1 & wait"])").code, 0);
    EXPECT_EQ(TX_program_releaseAll(), 0);
}

TEST(ProgramRun, MalformedArgumentsAndOptionsAreRefused)
{
    for (const auto& [arguments, options] :
         std::initializer_list<std::pair<const char*, const char*>>{
             {"[", nullptr},
             {"[{}]", nullptr},
             {"{\"a\": 1}", nullptr},
             {"[]", "[1]"},
             {"[]", R"({"env": {"A=B": "1"}})"},
             {"[]", R"({"env": {"A": {}}})"}}) {
        SCOPED_TRACE(std::string(arguments) + " " + (options ? options : ""));
        LogCapture log;
        EXPECT_EQ(TX_program_run("true", arguments, options), nullptr);
        EXPECT_FALSE(log.lines().isEmpty());
    }
}

TEST(ProgramRun, IsRunningAndKill)
{
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(sleeper.waitForStarted());
    EXPECT_TRUE(TX_program_isRunning("sleep"));
    EXPECT_TRUE(TX_program_isRunning("/usr/bin/sleep"));
    EXPECT_FALSE(TX_program_isRunning("tavix-no-such-program"));
    EXPECT_FALSE(TX_program_isRunning(""));
    EXPECT_FALSE(TX_program_isRunning(nullptr));
    EXPECT_TRUE(TX_program_kill(int(sleeper.processId())));
    EXPECT_TRUE(sleeper.waitForFinished(3000));
    for (int refused : {0, -1, int(getpid()), -int(getpgrp())}) {
        LogCapture log;
        EXPECT_FALSE(TX_program_kill(refused)) << refused;
        EXPECT_TRUE(log.contains("app.kill")) << refused;
    }
    EXPECT_FALSE(TX_program_kill(int(sleeper.processId())));  // gone (or reused by another user)
}

}  // namespace
