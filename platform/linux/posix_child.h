// Waiting for a child process with a time limit, shared by the programs the
// platform layer starts.
#pragma once

#include <sys/types.h>

namespace tavix::platform::posix {

// Waits for `pid` to end for at most `timeoutMs`; true, with its status in
// `status`, when it ended (or cannot be waited for any more).
bool waitFor(pid_t pid, int timeoutMs, int* status);

}  // namespace tavix::platform::posix
