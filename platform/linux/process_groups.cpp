#include "process_groups.h"

#include <dirent.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "small_file.h"

namespace tavix::platform::posix {

namespace {

struct Stat {
    char state = 0;
    pid_t group = 0;
    std::uint64_t started = 0;
};

// Fields of /proc/<pid>/stat after the command name, which may hold spaces
// and parentheses: state is the 3rd field, pgrp the 5th, starttime the 22nd.
std::optional<Stat> readStat(pid_t pid)
{
    const std::string text = readSmallFile("/proc/" + std::to_string(pid) + "/stat", 4096);
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size())
        return std::nullopt;
    std::vector<std::string> fields;
    std::size_t at = close + 2;
    while (at < text.size() && fields.size() < 20) {
        const std::size_t end = text.find(' ', at);
        fields.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    if (fields.size() < 20)
        return std::nullopt;
    Stat stat;
    stat.state = fields[0].empty() ? 0 : fields[0][0];
    stat.group = pid_t(std::strtol(fields[2].c_str(), nullptr, 10));
    stat.started = std::strtoull(fields[19].c_str(), nullptr, 10);
    return stat;
}

bool isMember(const std::optional<Stat>& stat, pid_t group, std::uint64_t startedFrom)
{
    return stat && stat->group == group && stat->started >= startedFrom && stat->state != 'Z';
}

// Through a pidfd when the kernel has them: the process checked is the one
// signalled, even if it ends and its number is reused in between.
bool killChecked(pid_t pid, pid_t group, std::uint64_t startedFrom)
{
    const int pidFd = int(syscall(SYS_pidfd_open, pid, 0));
    if (pidFd < 0) {
        return errno != ESRCH && isMember(readStat(pid), group, startedFrom)
            && kill(pid, SIGKILL) == 0;
    }
    const bool killed = isMember(readStat(pid), group, startedFrom)
        && syscall(SYS_pidfd_send_signal, pidFd, SIGKILL, nullptr, 0) == 0;
    close(pidFd);
    return killed;
}

}  // namespace

std::optional<std::uint64_t> startTicks(pid_t pid)
{
    const std::optional<Stat> stat = readStat(pid);
    if (!stat)
        return std::nullopt;
    return stat->started;
}

int killGroupMembers(pid_t group, std::uint64_t startedFrom)
{
    // The group's own program has ended and been waited for: a process with
    // the group's number is a later one that took the number over (only
    // possible once the group was empty), and so is its group.
    if (group <= 1 || readStat(group))
        return 0;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir("/proc"), closedir);
    if (!folder)
        return 0;
    std::set<pid_t> killed;
    // Members may start others while they are being killed: look again until
    // none is left (a few rounds at most).
    for (int round = 0; round < 8; ++round) {
        std::vector<pid_t> members;
        rewinddir(folder.get());
        while (const dirent* entry = readdir(folder.get())) {
            char* end = nullptr;
            const long pid = std::strtol(entry->d_name, &end, 10);
            if (pid > 0 && *end == '\0' && isMember(readStat(pid_t(pid)), group, startedFrom))
                members.push_back(pid_t(pid));
        }
        if (members.empty())
            break;
        for (const pid_t pid : members) {
            if (killChecked(pid, group, startedFrom))
                killed.insert(pid);
        }
    }
    return int(killed.size());
}

}  // namespace tavix::platform::posix
