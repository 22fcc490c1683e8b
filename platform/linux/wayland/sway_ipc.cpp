#include "sway_ipc.h"

#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "tavix/platform/log.h"

namespace tavix::platform::wayland {

namespace {

constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr std::size_t kHeader = sizeof kMagic + 8;
// Replies of sway stay small; a larger length means a stream out of step.
constexpr std::uint32_t kLargestPayload = 16u << 20;

using Clock = std::chrono::steady_clock;

enum class Wait { Ready, Late, Broken };

// Waits until `fd` is ready for `events` or the deadline passes.
Wait waitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return Wait::Late;
        pollfd watched{fd, events, 0};
        const int got = poll(&watched, 1, int(left));
        if (got > 0)
            return Wait::Ready;
        if (got < 0 && errno != EINTR)
            return Wait::Broken;
    }
}

// Each is false on a broken socket or when the deadline passes (`late` set).
bool readAll(int fd, void* data, std::size_t size, Clock::time_point deadline, bool* late)
{
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const Wait wait = waitFor(fd, POLLIN, deadline);
        if (wait != Wait::Ready) {
            *late = wait == Wait::Late;
            return false;
        }
        const ssize_t got = ::recv(fd, bytes, size, MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= std::size_t(got);
    }
    return true;
}

bool writeAll(int fd, const char* bytes, std::size_t size, Clock::time_point deadline, bool* late)
{
    while (size > 0) {
        const Wait wait = waitFor(fd, POLLOUT, deadline);
        if (wait != Wait::Ready) {
            *late = wait == Wait::Late;
            return false;
        }
        const ssize_t put = ::send(fd, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (put <= 0)
            return false;
        bytes += put;
        size -= std::size_t(put);
    }
    return true;
}

std::string swaySocketIn(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return {};
    std::string found;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.rfind("sway-ipc.", 0) == 0 && name.size() > 5
            && name.compare(name.size() - 5, 5, ".sock") == 0) {
            found = folder + "/" + name;
            break;
        }
    }
    closedir(dir);
    return found;
}

}  // namespace

std::string SwayIpc::socketPath()
{
    if (const char* named = std::getenv("SWAYSOCK"); named && *named)
        return named;
    if (const char* display = std::getenv("WAYLAND_DISPLAY"); display && display[0] == '/') {
        const std::string path = display;
        const std::string found = swaySocketIn(path.substr(0, path.rfind('/')));
        if (!found.empty())
            return found;
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return swaySocketIn(runtime);
    return {};
}

SwayIpc::SwayIpc(int timeoutMs) : timeoutMs_(timeoutMs)
{
    const std::string path = socketPath();
    if (path.empty()) {
        error_ = "no sway IPC socket (SWAYSOCK is not set)";
        return;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        error_ = "the sway IPC socket's path is too long";
        return;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0) {
        error_ = std::string("socket failed: ") + std::strerror(errno);
        return;
    }
    // sway accepts three connections in waiting: a stopped sway would hold
    // the fourth caller in a blocking connect.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs_);
    int result = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    while (result != 0 && errno == EAGAIN && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        result = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    if (result != 0) {
        error_ = "sway IPC at " + path + ": "
            + (errno == EAGAIN ? "sway accepts no connection (is it stopped?)"
                               : std::string(std::strerror(errno)));
        close(fd_);
        fd_ = -1;
    }
}

SwayIpc::~SwayIpc()
{
    if (fd_ >= 0)
        close(fd_);
}

void SwayIpc::fail(const std::string& what, bool late)
{
    error_ = late ? "sway did not answer within " + std::to_string(timeoutMs_) + " ms (" + what
            + "); is it stopped?"
                  : "the connection to sway's IPC broke (" + what + ")";
    logLine("sway IPC: " + error_);
    // A late answer would be taken for the next one: the connection is given up.
    close(fd_);
    fd_ = -1;
}

bool SwayIpc::write(std::uint32_t type, const std::string& payload)
{
    char header[kHeader];
    std::memcpy(header, kMagic, sizeof kMagic);
    const auto length = std::uint32_t(payload.size());
    std::memcpy(header + sizeof kMagic, &length, 4);
    std::memcpy(header + sizeof kMagic + 4, &type, 4);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs_);
    bool late = false;
    if (writeAll(fd_, header, sizeof header, deadline, &late)
        && writeAll(fd_, payload.data(), payload.size(), deadline, &late))
        return true;
    fail("sending", late);
    return false;
}

bool SwayIpc::read(std::uint32_t* type, std::string* payload)
{
    if (fd_ < 0)
        return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs_);
    bool late = false;
    char header[kHeader];
    if (!readAll(fd_, header, sizeof header, deadline, &late)) {
        fail("reading", late);
        return false;
    }
    std::uint32_t length = 0;
    std::memcpy(&length, header + sizeof kMagic, 4);
    std::memcpy(type, header + sizeof kMagic + 4, 4);
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0 || length > kLargestPayload) {
        fail("a message out of step", false);
        return false;
    }
    payload->assign(length, '\0');
    if (!readAll(fd_, payload->data(), length, deadline, &late)) {
        fail("reading", late);
        return false;
    }
    return true;
}

bool SwayIpc::request(std::uint32_t type, const std::string& payload, std::string* reply)
{
    if (fd_ < 0 || !write(type, payload))
        return false;
    std::uint32_t got = 0;
    do {
        if (!read(&got, reply))
            return false;
    } while (got & 0x80000000u);
    if (got != type)
        error_ = "sway answered a message of type " + std::to_string(got) + " to one of type "
            + std::to_string(type);
    return got == type;
}

}  // namespace tavix::platform::wayland
