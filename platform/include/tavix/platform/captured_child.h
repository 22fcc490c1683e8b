// Child programs whose output the caller reads: a script's app.run. No shell
// is involved: the program gets its arguments as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavix::platform {

struct CapturedRunRequest {
    std::string program;  // a path, or a name looked up in PATH
    std::vector<std::string> arguments;
    std::string workingFolder;  // empty: the caller's
    std::string input;          // written to standard input, which is then closed
    // Added to the caller's environment, replacing variables of the same name.
    std::vector<std::pair<std::string, std::string>> environment;
    int timeoutMs = 60000;
    // Bytes kept of each output stream; the rest is read and dropped.
    std::size_t outputLimit = std::size_t(64) << 20;
};

struct CapturedRun {
    enum Outcome { Finished, NotStarted, TimedOut, Stopped };
    Outcome outcome = NotStarted;
    int exitCode = -1;  // the program's exit status; -1 unless it ended by itself
    std::int64_t pid = 0;
    std::string output;  // standard output, as bytes
    std::string errors;  // standard error, as bytes
    bool outputCut = false;
    std::string error;  // why it did not start, for the caller's message
};

// Runs the program and waits for it, reading both output streams as they come.
// At the time-out, or when stopCapturedRuns() is called, the program and the
// programs it started in its process group are killed and waited for.
CapturedRun runCaptured(const CapturedRunRequest& request);

// Ends every program runCaptured is waiting for, on any thread; their calls
// return Stopped. Ends as well what programs that ended by themselves left
// running (started in the background, in their process group or job), unless
// releaseLeftRunning() let it go. May be called from any thread; returns how
// many programs it ended.
int stopCapturedRuns();

// Lets go of what finished programs left running: a later stopCapturedRuns()
// does not end it. Returns how many process groups (jobs) it let go.
int releaseLeftRunning();

// Ends the process `pid` at once. Refuses this process, process group and
// broadcast identifiers (pid <= 0). `error` says why it failed.
bool killProcess(std::int64_t pid, std::string* error);

}  // namespace tavix::platform
