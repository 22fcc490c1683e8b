// Programs, files and addresses started for the user: they run apart from the
// calling process, outlive it, and get none of its standard input, output or
// error (a script piped into another program must not keep the pipe open for
// as long as the browser it opened runs).
#pragma once

#include <string>

namespace tavix::platform {

struct Launch {
    enum Outcome { Started, HandlerFailed, NotStarted };
    Outcome outcome = NotStarted;
    int exitCode = -1;  // the handler's exit status, for HandlerFailed
    std::string error;  // what went wrong, for the log
};

// Starts the program at `program` (a path, UTF-8) without arguments, in the
// caller's working folder. NotStarted when the system cannot run the file.
Launch startProgram(const std::string& program);

// Hands `target` (an address, or a local path) to the desktop's default
// handler and waits at most `waitMs` for the handler's verdict: Started when
// it succeeded or is still busy opening the target then, HandlerFailed when it
// reported a failure, NotStarted when there is no handler to ask.
Launch openWithDesktop(const std::string& target, int waitMs);

}  // namespace tavix::platform
