// A connection to sway's IPC socket (SWAYSOCK, else the sway-ipc socket beside
// the Wayland display): i3's framing of a magic, a length and a type before
// each JSON payload. Every exchange has a deadline: a stopped sway must not
// hang the caller.
#pragma once

#include <cstdint>
#include <string>

namespace tavix::platform::wayland {

namespace sway {
constexpr std::uint32_t kRunCommand = 0;
constexpr std::uint32_t kSubscribe = 2;
constexpr std::uint32_t kGetTree = 4;
constexpr std::uint32_t kGetVersion = 7;
constexpr std::uint32_t kBindingEvent = 0x80000005;
}  // namespace sway

class SwayIpc {
public:
    // An unconnected object when no sway socket is found; error() says why.
    // Connecting, and each message read or written, must be done within `timeoutMs`.
    explicit SwayIpc(int timeoutMs = 2000);
    ~SwayIpc();
    SwayIpc(const SwayIpc&) = delete;
    SwayIpc& operator=(const SwayIpc&) = delete;

    bool connected() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }
    int fd() const { return fd_; }

    // Sends one message and reads its reply (skipping events); false on a
    // broken socket or when sway does not answer in time (logged; the
    // connection is then closed, since a late reply would answer the next request).
    bool request(std::uint32_t type, const std::string& payload, std::string* reply);
    // Reads one message, as request() does.
    bool read(std::uint32_t* type, std::string* payload);

    // The socket's path: SWAYSOCK, else sway-ipc.*.sock in XDG_RUNTIME_DIR or
    // in the folder of an absolute WAYLAND_DISPLAY; empty when none.
    static std::string socketPath();

private:
    bool write(std::uint32_t type, const std::string& payload);
    void fail(const std::string& what, bool late);

    int fd_ = -1;
    int timeoutMs_;
    std::string error_;
};

}  // namespace tavix::platform::wayland
