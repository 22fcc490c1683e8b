// The Windows backend's captured child runs, on the helper program under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "program_folder.h"
#include "tavix/platform/captured_child.h"
#include "windows/win_backend.h"

using namespace tavix::platform;
using tavix::platform::windows::test::programFolder;

namespace {

std::string helper()
{
    return windows::toUtf8(programFolder() + L"child_helper.exe");
}

CapturedRunRequest request(std::vector<std::string> arguments)
{
    CapturedRunRequest r;
    r.program = helper();
    r.arguments = std::move(arguments);
    r.timeoutMs = 30000;
    return r;
}

TEST(CapturedChild, OutputStreamsCodeFolderAndEnvironment)
{
    CapturedRunRequest r =
        request({"streams", "7", "a b", "\"q\" \\", "\xe4\xb8\xad\xe6\x96\x87", ""});
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    r.workingFolder = windows::toUtf8(temp);
    r.environment = {{"TAVIX_ADDED", "\xe5\x80\xbc"}};
    const CapturedRun run = runCaptured(r);
    ASSERT_EQ(run.outcome, CapturedRun::Finished) << run.error;
    EXPECT_EQ(run.exitCode, 7);
    EXPECT_EQ(run.output, "a b\n\"q\" \\\n\xe4\xb8\xad\xe6\x96\x87\n\n");
    std::string folder = windows::toUtf8(temp);
    if (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    EXPECT_EQ(run.errors.substr(0, 4), "err\n");
    EXPECT_NE(run.errors.find(folder), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("\n\xe5\x80\xbc\n"), std::string::npos) << run.errors;
}

TEST(CapturedChild, InputAndLargeOutputFlowBothWays)
{
    CapturedRunRequest r = request({"cat"});
    r.input = std::string(3 << 20, 'x');
    const CapturedRun run = runCaptured(r);
    ASSERT_EQ(run.outcome, CapturedRun::Finished) << run.error;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.output == r.input);
}

TEST(CapturedChild, MissingProgramTimeOutAndStop)
{
    CapturedRunRequest missing = request({});
    missing.program = "C:\\no\\such\\program.exe";
    const CapturedRun notStarted = runCaptured(missing);
    EXPECT_EQ(notStarted.outcome, CapturedRun::NotStarted);
    EXPECT_FALSE(notStarted.error.empty());

    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::string pidFile = windows::toUtf8(temp) + "tavix-captured-pid.txt";
    CapturedRunRequest slow = request({"sleep", pidFile, "30000"});
    slow.timeoutMs = 500;
    const auto started = std::chrono::steady_clock::now();
    const CapturedRun timedOut = runCaptured(slow);
    EXPECT_EQ(timedOut.outcome, CapturedRun::TimedOut);
    EXPECT_EQ(timedOut.exitCode, -1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    HANDLE gone = OpenProcess(SYNCHRONIZE, FALSE, DWORD(timedOut.pid));
    if (gone) {
        EXPECT_EQ(WaitForSingleObject(gone, 0), WAIT_OBJECT_0);
        CloseHandle(gone);
    }

    slow.timeoutMs = 60000;
    CapturedRun stopped;
    std::thread waiter([&] { stopped = runCaptured(slow); });
    int count = 0;
    for (int i = 0; i < 500 && count == 0; ++i) {
        Sleep(10);
        count = stopCapturedRuns();
    }
    waiter.join();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(stopped.outcome, CapturedRun::Stopped);

    std::string error;
    EXPECT_FALSE(killProcess(0, &error));
    EXPECT_FALSE(killProcess(std::int64_t(GetCurrentProcessId()), &error));
}

}  // namespace
