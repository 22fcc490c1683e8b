// The members of a process group, read from /proc, and ending them without
// hitting a process that took a number over after they ended.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace tavix::platform::posix {

// When `pid` started, in clock ticks since boot; nothing when it is gone.
std::optional<std::uint64_t> startTicks(pid_t pid);

// Kills every live process of group `group` that started at `startedFrom` or
// later, once the group's leader has ended and been waited for: nothing when a
// process holds the group's number again. Returns how many it killed.
int killGroupMembers(pid_t group, std::uint64_t startedFrom);

}  // namespace tavix::platform::posix
