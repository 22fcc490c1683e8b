// The process's one remote-desktop session of Mutter, with a screen-cast
// session linked to it that records every monitor: created on first
// need and kept for the process's life. Mutter ends both when our D-Bus
// connection closes, so a crash leaves nothing behind. Every call has a
// deadline: a stopped or hung compositor fails a call within a second.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "mutter_clipboard.h"
#include "tavix/platform/geometry.h"
#include "tavix/platform/screen.h"

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GMainContext GMainContext;
typedef struct _GVariant GVariant;

namespace tavix::platform::gnome {

class MutterSession {
public:
    // The process's session, or null (the reason logged once) when the bus,
    // the service or the calls refuse.
    static MutterSession* instance();
    ~MutterSession();

    // Calls `method` of the remote-desktop session with `parameters` (taken,
    // may be null); false with a log line when the call fails or the session
    // has ended, within a second.
    bool notify(const char* method, GVariant* parameters);

    // The primary monitor in desktop pixels (origin 0, 0).
    Rect monitor() const { return monitor_; }
    // Every monitor, primary first, in desktop pixels.
    const std::vector<Monitor>& monitors() const { return monitors_; }
    // What the stream shows, in desktop pixels: the bounding box of the
    // monitors. The stream's pixel (0, 0) is this rectangle's top left.
    Rect recorded() const { return recorded_; }
    const std::string& streamPath() const { return streamPath_; }
    std::uint32_t pipewireNode() const { return node_; }

    // When input was last sent, so that a grab can wait for the frame that shows its effect.
    std::chrono::steady_clock::time_point lastInput() const
    {
        return std::chrono::steady_clock::time_point(
            std::chrono::steady_clock::duration(lastInput_.load()));
    }

    // False while Mutter leaves calls unanswered (it hangs, and its frames
    // stop too): after a call timed out, a ping must be answered first.
    bool responsive();

    // The session's clipboard, enabled on first use; null, with a log line,
    // when Mutter refuses it or the session has ended.
    MutterClipboard* clipboard();

    // False once the session has ended (Mutter closed it or left the bus);
    // said once in the log.
    bool alive();

private:
    MutterSession() = default;
    bool open(std::string* error);
    // Asks for the stream of every monitor; its path in streamPath_.
    bool record(std::string* error);
    GVariant* call(const char* destination, const char* path, const char* interface,
                   const char* method, GVariant* parameters, const char* replyType,
                   std::string* error, int timeoutMs);
    void pump();
    void markEnded(const std::string& why);

    std::mutex mutex_;
    GDBusConnection* bus_ = nullptr;
    GMainContext* context_ = nullptr;
    std::string sessionPath_;
    std::string screenCastPath_;
    std::string streamPath_;
    std::uint32_t node_ = 0;
    Rect monitor_;
    std::vector<Monitor> monitors_;
    Rect recorded_;
    std::atomic<bool> ended_{false};
    // Set when a call timed out, cleared by one that was answered: later
    // calls wait less, so that a hung compositor fails each input call within
    // a second.
    std::atomic<bool> stalled_{false};
    std::atomic<std::chrono::steady_clock::rep> lastInput_{0};
    std::string endReason_;
    unsigned subscriptions_[3] = {0, 0, 0};
    std::unique_ptr<MutterClipboard> clipboard_;

    friend struct MutterSignals;
};

}  // namespace tavix::platform::gnome
