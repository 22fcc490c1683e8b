// Child programs with captured output on POSIX systems: posix_spawn into a
// process group of its own, pipes for the output streams, a socket pair for
// the input (written without SIGPIPE), and one poll loop over them, a pidfd
// and a wake-up pipe that stopCapturedRuns() writes to.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>

#include "process_groups.h"
#include "tavix/platform/captured_child.h"

extern char** environ;

namespace tavix::platform {

namespace {

struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int value) : fd(value) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    void reset(int value = -1)
    {
        if (fd >= 0)
            close(fd);
        fd = value;
    }
};

// One program being waited for: what a stop from another thread needs.
struct ActiveRun {
    pid_t pid = 0;
    int wakeFd = -1;
    bool stopped = false;
};

std::mutex activeMutex;
std::set<ActiveRun*> activeRuns;

// The process group of a program that ended by itself but left programs it
// started running in it (a server started with "&"): a stop ends them too.
struct LeftGroup {
    pid_t group;
    std::uint64_t started;  // when its program started; members started later
};
std::vector<LeftGroup> leftGroups;

bool makePipe(Fd* readEnd, Fd* writeEnd)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    readEnd->reset(ends[0]);
    writeEnd->reset(ends[1]);
    return true;
}

std::vector<std::string> childEnvironment(const CapturedRunRequest& request)
{
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        const bool replaced = std::any_of(request.environment.begin(), request.environment.end(),
                                          [&](const auto& added) { return added.first == name; });
        if (!replaced)
            entries.push_back(text);
    }
    for (const auto& [name, value] : request.environment)
        entries.push_back(name + "=" + value);
    return entries;
}

std::vector<char*> pointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

void setNonBlocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Appends what `fd` has now; false at its end (or on an error).
bool readSome(int fd, std::string* into, std::size_t limit, bool* cut)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            const std::size_t room = limit > into->size() ? limit - into->size() : 0;
            into->append(buffer, std::min<std::size_t>(room, std::size_t(got)));
            if (std::size_t(got) > room)
                *cut = true;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

int remainingMs(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    return int(std::clamp<long long>(left, 0, 1 << 30));
}

// Whether the child has ended, without reaping it (so its pid stays reserved
// until the run is no longer listed for stops).
bool hasEnded(pid_t pid)
{
    siginfo_t info{};
    return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

class Spawn {
public:
    Spawn()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~Spawn()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

}  // namespace

CapturedRun runCaptured(const CapturedRunRequest& request)
{
    CapturedRun run;
    if (request.program.empty()) {
        run.error = "no program named";
        return run;
    }
    Fd outRead, outWrite, errRead, errWrite, wakeRead, wakeWrite, inParent, inChild;
    if (!makePipe(&outRead, &outWrite) || !makePipe(&errRead, &errWrite)
        || !makePipe(&wakeRead, &wakeWrite)) {
        run.error = std::string("no pipe: ") + std::strerror(errno);
        return run;
    }
    if (!request.input.empty()) {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
            run.error = std::string("no socket pair: ") + std::strerror(errno);
            return run;
        }
        inParent.reset(ends[0]);
        inChild.reset(ends[1]);
        shutdown(inChild.fd, SHUT_WR);
    }

    Spawn spawn;
    if (inChild.fd >= 0)
        posix_spawn_file_actions_adddup2(&spawn.actions, inChild.fd, 0);
    else
        posix_spawn_file_actions_addopen(&spawn.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&spawn.actions, outWrite.fd, 1);
    posix_spawn_file_actions_adddup2(&spawn.actions, errWrite.fd, 2);
    if (!request.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&spawn.actions, request.workingFolder.c_str());
    // A group of its own, so that a stop also ends what the program started;
    // default signal handling, whatever the caller ignores.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setpgroup(&spawn.attributes, 0);
    posix_spawnattr_setsigdefault(&spawn.attributes, &defaults);
    posix_spawnattr_setsigmask(&spawn.attributes, &none);
    posix_spawnattr_setflags(
        &spawn.attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<std::string> argumentTexts{request.program};
    argumentTexts.insert(argumentTexts.end(), request.arguments.begin(), request.arguments.end());
    std::vector<std::string> environmentTexts = childEnvironment(request);
    std::vector<char*> argv = pointersTo(argumentTexts);
    std::vector<char*> envp = pointersTo(environmentTexts);

    ActiveRun active;
    active.wakeFd = wakeWrite.fd;
    pid_t pid = 0;
    {
        // Listed before it can be waited for, so that no stop falls between.
        std::lock_guard<std::mutex> lock(activeMutex);
        const int failed = posix_spawnp(&pid, request.program.c_str(), &spawn.actions,
                                        &spawn.attributes, argv.data(), envp.data());
        if (failed != 0) {
            run.error = std::strerror(failed);
            if (!request.workingFolder.empty() && access(request.workingFolder.c_str(), X_OK) != 0)
                run.error += " (working folder \"" + request.workingFolder
                    + "\": " + std::strerror(errno) + ")";
            return run;
        }
        active.pid = pid;
        activeRuns.insert(&active);
    }
    run.pid = pid;
    // Read while the child cannot have been reaped: its number is still its own.
    const std::uint64_t started = posix::startTicks(pid).value_or(0);
    outWrite.reset();
    errWrite.reset();
    inChild.reset();

    const Fd pidFd(int(syscall(SYS_pidfd_open, pid, 0)));
    setNonBlocking(outRead.fd);
    setNonBlocking(errRead.fd);
    if (inParent.fd >= 0)
        setNonBlocking(inParent.fd);
    std::size_t written = 0;
    const auto deadline = std::chrono::steady_clock::now()
        + std::chrono::milliseconds(std::max(request.timeoutMs, 0));
    bool timedOut = false;
    bool stopped = false;
    for (;;) {
        if (hasEnded(pid))
            break;
        {
            std::lock_guard<std::mutex> lock(activeMutex);
            stopped = active.stopped;
        }
        if (stopped)
            break;
        const int left = remainingMs(deadline);
        if (left == 0) {
            timedOut = true;
            break;
        }
        pollfd watched[5];
        nfds_t count = 0;
        const auto watch = [&](int fd, short events) {
            if (fd >= 0)
                watched[count++] = {fd, events, 0};
        };
        watch(outRead.fd, POLLIN);
        watch(errRead.fd, POLLIN);
        watch(wakeRead.fd, POLLIN);
        watch(pidFd.fd, POLLIN);
        if (inParent.fd >= 0)
            watch(inParent.fd, POLLOUT);
        // Without a pidfd (old kernels) the loop looks at the child every 10 ms.
        const int timeout = pidFd.fd >= 0 ? left : std::min(left, 10);
        if (poll(watched, count, timeout) < 0 && errno != EINTR)
            break;
        for (nfds_t i = 0; i < count; ++i) {
            if (!watched[i].revents)
                continue;
            const int fd = watched[i].fd;
            if (fd == outRead.fd && !readSome(fd, &run.output, request.outputLimit, &run.outputCut))
                outRead.reset();
            else if (fd == errRead.fd
                     && !readSome(fd, &run.errors, request.outputLimit, &run.outputCut))
                errRead.reset();
            else if (fd == inParent.fd) {
                const ssize_t sent =
                    send(fd, request.input.data() + written, request.input.size() - written,
                         MSG_NOSIGNAL | MSG_DONTWAIT);
                if (sent > 0)
                    written += std::size_t(sent);
                // Everything written, or the program does not read any more.
                if (written >= request.input.size()
                    || (sent < 0 && errno != EAGAIN && errno != EINTR))
                    inParent.reset();
            }
        }
    }
    {
        std::lock_guard<std::mutex> lock(activeMutex);
        activeRuns.erase(&active);
        stopped = active.stopped;
    }
    if (timedOut || stopped)
        kill(-pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Its group outlives it while a program it started runs on.
    if (!timedOut && !stopped && kill(-pid, 0) == 0) {
        std::lock_guard<std::mutex> lock(activeMutex);
        leftGroups.push_back({pid, started});
    }
    // What the program wrote before it ended is in the pipes now; what the
    // programs it left behind write later is not waited for.
    if (outRead.fd >= 0)
        readSome(outRead.fd, &run.output, request.outputLimit, &run.outputCut);
    if (errRead.fd >= 0)
        readSome(errRead.fd, &run.errors, request.outputLimit, &run.outputCut);
    if (stopped) {
        run.outcome = CapturedRun::Stopped;
    } else if (timedOut) {
        run.outcome = CapturedRun::TimedOut;
    } else {
        run.outcome = CapturedRun::Finished;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
        // Still listed, so not reaped: the pid is the program's.
        kill(-active->pid, SIGKILL);
        const char wake = 1;
        (void)!write(active->wakeFd, &wake, 1);
        ++count;
    }
    for (const LeftGroup& left : leftGroups)
        count += posix::killGroupMembers(left.group, left.started);
    leftGroups.clear();
    return count;
}

int releaseLeftRunning()
{
    std::lock_guard<std::mutex> lock(activeMutex);
    const int count = int(leftGroups.size());
    leftGroups.clear();
    return count;
}

bool killProcess(std::int64_t pid, std::string* error)
{
    if (pid <= 0 || pid > std::int64_t(INT32_MAX) || pid == std::int64_t(getpid())) {
        *error = "refused: " + std::to_string(pid) + " names no other single process";
        return false;
    }
    if (kill(pid_t(pid), SIGKILL) != 0) {
        *error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace tavix::platform
