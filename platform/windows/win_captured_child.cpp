// Child programs with captured output on Windows: CreateProcessW with pipes
// for the three standard streams, a thread per pipe, and a job object, so
// that a time-out or a stop ends the program and what it started.
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "tavix/platform/captured_child.h"
#include "win_backend.h"
#include "win_processes.h"

namespace tavix::platform {

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const
    {
        if (handle && handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// A run being waited for, as a stop from another thread sees it.
struct ActiveRun {
    HANDLE job = nullptr;
    HANDLE wake = nullptr;
    bool stopped = false;
};

std::mutex activeMutex;
std::set<ActiveRun*> activeRuns;

// Jobs of programs that ended by themselves but left programs they started
// running (a server started with "start"): a stop ends them too.
std::vector<HANDLE> leftJobs;

bool hasProcesses(HANDLE job)
{
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    return QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting,
                                     sizeof accounting, nullptr)
        && accounting.ActiveProcesses > 0;
}

// Waits until the reader has taken what is in the pipe (at most a second),
// then ends its read, which programs left running would hold open.
void stopReading(HANDLE pipe)
{
    DWORD waiting = 0;
    for (int i = 0;
         i < 200 && PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0; ++i)
        Sleep(5);
    CancelIoEx(pipe, nullptr);
}

// A pipe whose `childEnd` the child inherits.
bool makePipe(Handle* parentEnd, Handle* childEnd, bool childReads)
{
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0))
        return false;
    parentEnd->reset(childReads ? writeEnd : readEnd);
    childEnd->reset(childReads ? readEnd : writeEnd);
    return SetHandleInformation(parentEnd->get(), HANDLE_FLAG_INHERIT, 0) != FALSE;
}

void readAll(HANDLE pipe, std::string* into, std::size_t limit, bool* cut)
{
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        const std::size_t room = limit > into->size() ? limit - into->size() : 0;
        into->append(buffer, std::min<std::size_t>(room, got));
        if (got > room)
            *cut = true;
    }
}

// The caller's environment with the additions, as a block of UTF-16 texts.
std::wstring environmentBlock(const CapturedRunRequest& request)
{
    std::wstring block;
    if (wchar_t* strings = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1) {
            const std::wstring text = entry;
            const std::wstring name = text.substr(0, text.find(L'=', 1));
            const bool replaced = std::any_of(
                request.environment.begin(), request.environment.end(), [&](const auto& added) {
                    return _wcsicmp(windows::toWide(added.first).c_str(), name.c_str()) == 0;
                });
            if (!replaced)
                block += text + L'\0';
        }
        FreeEnvironmentStringsW(strings);
    }
    for (const auto& [name, value] : request.environment)
        block += windows::toWide(name + "=" + value) + L'\0';
    block += L'\0';
    return block;
}

}  // namespace

CapturedRun runCaptured(const CapturedRunRequest& request)
{
    CapturedRun run;
    if (request.program.empty()) {
        run.error = "no program named";
        return run;
    }
    const std::string line = windows::commandLine(request.program, request.arguments);
    if (line.empty()) {
        run.error = "a program name holds no double quote";
        return run;
    }
    Handle inParent, inChild, outParent, outChild, errParent, errChild;
    if (!makePipe(&inParent, &inChild, true) || !makePipe(&outParent, &outChild, false)
        || !makePipe(&errParent, &errChild, false)) {
        run.error = "no pipe: " + windows::errorText(GetLastError());
        return run;
    }
    Handle job(CreateJobObjectW(nullptr, nullptr));
    Handle wake(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!job || !wake) {
        run.error = "no job object: " + windows::errorText(GetLastError());
        return run;
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inChild.get();
    startup.hStdOutput = outChild.get();
    startup.hStdError = errChild.get();
    std::wstring commandLine = windows::toWide(line);
    commandLine.push_back(L'\0');
    std::wstring environment = environmentBlock(request);
    const std::wstring folder = windows::toWide(request.workingFolder);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_NO_WINDOW | CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT,
                        environment.data(), folder.empty() ? nullptr : folder.c_str(), &startup,
                        &process)) {
        run.error = windows::errorText(GetLastError());
        if (!request.workingFolder.empty())
            run.error += " (working folder \"" + request.workingFolder + "\")";
        return run;
    }
    Handle child(process.hProcess);
    Handle thread(process.hThread);
    AssignProcessToJobObject(job.get(), child.get());
    run.pid = std::int64_t(process.dwProcessId);
    inChild.reset();
    outChild.reset();
    errChild.reset();

    ActiveRun active{job.get(), wake.get(), false};
    {
        std::lock_guard<std::mutex> lock(activeMutex);
        activeRuns.insert(&active);
    }
    ResumeThread(thread.get());

    std::thread outReader(
        [&] { readAll(outParent.get(), &run.output, request.outputLimit, &run.outputCut); });
    std::thread errReader(
        [&] { readAll(errParent.get(), &run.errors, request.outputLimit, &run.outputCut); });
    // The input is closed by the writer when written, under this lock, so that
    // a cancel never reaches a handle closed (and perhaps reused) meanwhile.
    std::mutex inputMutex;
    std::thread writer([&] {
        DWORD written = 0;
        std::size_t done = 0;
        while (done < request.input.size()
               && WriteFile(inParent.get(), request.input.data() + done,
                            DWORD(std::min<std::size_t>(request.input.size() - done, 1 << 20)),
                            &written, nullptr))
            done += written;
        std::lock_guard<std::mutex> lock(inputMutex);
        inParent.reset();
    });

    HANDLE waited[] = {child.get(), wake.get()};
    const DWORD result =
        WaitForMultipleObjects(2, waited, FALSE, DWORD(std::max(request.timeoutMs, 0)));
    bool stopped = false;
    {
        std::lock_guard<std::mutex> lock(activeMutex);
        activeRuns.erase(&active);
        stopped = active.stopped;
    }
    const bool timedOut = !stopped && result != WAIT_OBJECT_0;
    if (stopped || timedOut) {
        TerminateJobObject(job.get(), 1);
        WaitForSingleObject(child.get(), INFINITE);
    }
    // Programs the child left running hold the pipes open: what they write
    // later is not waited for, and they run on until a stop.
    if (!stopped && !timedOut && hasProcesses(job.get())) {
        stopReading(outParent.get());
        stopReading(errParent.get());
        {
            // A program left running may hold the input open without reading it.
            std::lock_guard<std::mutex> lock(inputMutex);
            if (inParent)
                CancelIoEx(inParent.get(), nullptr);
        }
        std::lock_guard<std::mutex> lock(activeMutex);
        leftJobs.push_back(job.release());
    }
    job.reset();
    writer.join();
    outReader.join();
    errReader.join();
    if (stopped) {
        run.outcome = CapturedRun::Stopped;
    } else if (timedOut) {
        run.outcome = CapturedRun::TimedOut;
    } else {
        DWORD code = 0;
        GetExitCodeProcess(child.get(), &code);
        run.outcome = CapturedRun::Finished;
        run.exitCode = int(code);
    }
    return run;
}

int stopCapturedRuns()
{
    std::lock_guard<std::mutex> lock(activeMutex);
    int count = 0;
    for (ActiveRun* active : activeRuns) {
        if (active->stopped)
            continue;
        active->stopped = true;
        TerminateJobObject(active->job, 1);
        SetEvent(active->wake);
        ++count;
    }
    for (HANDLE job : leftJobs) {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
        if (QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting,
                                      sizeof accounting, nullptr))
            count += int(accounting.ActiveProcesses);
        TerminateJobObject(job, 1);
        CloseHandle(job);
    }
    leftJobs.clear();
    return count;
}

int releaseLeftRunning()
{
    std::lock_guard<std::mutex> lock(activeMutex);
    const int count = int(leftJobs.size());
    for (HANDLE job : leftJobs) {
        // Closing the last handle would kill them: the limit goes first.
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        CloseHandle(job);
    }
    leftJobs.clear();
    return count;
}

bool killProcess(std::int64_t pid, std::string* error)
{
    if (pid <= 0 || pid > std::int64_t(MAXDWORD) || DWORD(pid) == GetCurrentProcessId()) {
        *error = "refused: " + std::to_string(pid) + " names no other single process";
        return false;
    }
    Handle process(OpenProcess(PROCESS_TERMINATE, FALSE, DWORD(pid)));
    if (!process || !TerminateProcess(process.get(), 1)) {
        *error = windows::errorText(GetLastError());
        return false;
    }
    return true;
}

}  // namespace tavix::platform
