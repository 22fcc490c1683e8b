// Programs and desktop handlers started apart from the calling process: in a
// session of their own, with standard input, output and error on /dev/null
// and no other descriptor of ours, with default signal handling. A child that
// outlives the call is reaped by a thread of its own, so none is left a zombie.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "posix_child.h"
#include "tavix/platform/launching.h"

extern char** environ;

namespace tavix::platform {

namespace {

// The freedesktop.org handler of files and addresses.
constexpr char kOpener[] = "xdg-open";

// xdg-open's exit statuses, as its manual lists them.
const char* openerFailure(int status)
{
    switch (status) {
    case 1: return "xdg-open found an error in its command line";
    case 2: return "the file does not exist";
    case 3: return "no program is set up to open it";
    case 4: return "the program that opens it failed";
    default: return "the handler failed";
    }
}

void reapLater(pid_t pid)
{
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// Spawns `argv` detached from us; the error text when it cannot be started.
std::string spawnApart(const std::vector<std::string>& arguments, bool searchPath, pid_t* pid)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGCHLD, SIGUSR1, SIGUSR2})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // A session of its own: Ctrl-C in the terminal of a script, or the end of
    // that terminal, does not reach what the script opened.
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const int failed = searchPath
        ? posix_spawnp(pid, argv[0], &actions, &attributes, argv.data(), environ)
        : posix_spawn(pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? std::string() : std::strerror(failed);
}

}  // namespace

Launch startProgram(const std::string& program)
{
    Launch launch;
    pid_t pid = 0;
    launch.error = spawnApart({program}, false, &pid);
    if (!launch.error.empty())
        return launch;
    reapLater(pid);
    launch.outcome = Launch::Started;
    return launch;
}

Launch openWithDesktop(const std::string& target, int waitMs)
{
    Launch launch;
    pid_t pid = 0;
    launch.error = spawnApart({kOpener, target}, true, &pid);
    if (!launch.error.empty()) {
        launch.error = std::string("cannot run ") + kOpener + ": " + launch.error;
        return launch;
    }
    int status = 0;
    if (!posix::waitFor(pid, waitMs, &status)) {
        // Some handlers stay in the foreground until the program they started
        // ends (a browser's first window): busy so long means it is opening.
        reapLater(pid);
        launch.outcome = Launch::Started;
        return launch;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        launch.outcome = Launch::Started;
        return launch;
    }
    launch.outcome = Launch::HandlerFailed;
    launch.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    launch.error = WIFEXITED(status)
        ? std::string(kOpener) + " ended with status " + std::to_string(launch.exitCode) + ": "
            + openerFailure(launch.exitCode)
        : std::string(kOpener) + " was ended by signal " + std::to_string(WTERMSIG(status));
    return launch;
}

}  // namespace tavix::platform
