// The private display on POSIX systems: Xvfb tells the number it picked on a
// pipe (-displayfd), so that runs started side by side never race for one.
// The server is asked to end with this process (PR_SET_PDEATHSIG), so that a
// run killed by a signal leaves no server behind.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "tavix/platform/private_display.h"

namespace tavix::platform {

namespace {

constexpr char kServer[] = "Xvfb";

// Reads the display number Xvfb writes followed by a line end; false when the
// pipe closes first or the deadline passes.
bool readNumber(int fd, int timeoutMs, std::string* number)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            return false;
        pollfd ready{fd, POLLIN, 0};
        const int polled = poll(&ready, 1, int(left));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return false;
        char c = 0;
        const ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        if (c == '\n')
            return !number->empty();
        if (c < '0' || c > '9' || number->size() > 8)
            return false;
        number->push_back(c);
    }
}

}  // namespace

PrivateDisplay::~PrivateDisplay()
{
    stop();
}

bool PrivateDisplay::start(int width, int height, int timeoutMs, std::string* error)
{
    stop();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        *error = std::string("cannot start ") + kServer + ": " + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        // In the child: only async-signal-safe calls until exec.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(127);
        const int out = dup(fds[1]);  // without FD_CLOEXEC, for -displayfd
        const int null = open("/dev/null", O_RDWR);
        if (out < 0 || null < 0)
            _exit(127);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        char fd[16];
        int n = out, i = 15;
        fd[i] = '\0';
        do {
            fd[--i] = char('0' + n % 10);
            n /= 10;
        } while (n > 0 && i > 0);
        // -noreset: the server stays when its last client leaves.
        execlp(kServer, kServer, "-displayfd", fd + i, "-screen", "0", screen.c_str(), "-noreset",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    pid_ = pid;
    std::string number;
    const bool ready = readNumber(fds[0], timeoutMs, &number);
    close(fds[0]);
    if (!ready) {
        int status = 0;
        const bool ended = waitpid(pid, &status, WNOHANG) == pid;
        if (ended)
            pid_ = 0;
        *error = ended && WIFEXITED(status) && WEXITSTATUS(status) == 127
            ? std::string(kServer) + " is not installed (apt-get install xvfb)"
            : std::string(kServer) + " did not start within " + std::to_string(timeoutMs) + " ms";
        stop();
        return false;
    }
    name_ = ":" + number;
    return true;
}

void PrivateDisplay::stop()
{
    name_.clear();
    if (pid_ <= 0)
        return;
    const pid_t pid = pid_t(pid_);
    pid_ = 0;
    kill(pid, SIGTERM);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace tavix::platform
