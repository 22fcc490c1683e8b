// The clipboard through Mutter's remote-desktop session: text put on it is
// served by this process, on a thread of its own, whenever a program asks for
// it, until another program takes the clipboard (Mutter then keeps a copy of
// text, so it outlives this process). Typing uses it for characters the
// keyboard layout lacks, which Mutter cannot type.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;

namespace tavix::platform::gnome {

class MutterClipboard {
public:
    // The session's clipboard (the session must be started); null, with a
    // log line, when Mutter refuses it.
    static std::unique_ptr<MutterClipboard> enable(GDBusConnection* bus,
                                                   const std::string& sessionPath);
    ~MutterClipboard();

    // The clipboard's text, when it holds text; waits at most a second for
    // the program that owns it.
    std::optional<std::string> text();

    // Puts `text` (UTF-8) on the clipboard and waits until Mutter says it is
    // ours. False, with a log line, when Mutter refuses.
    bool offer(const std::string& text);

    // How many times programs have read the text of the latest offer.
    std::uint64_t reads();
    // Waits until reads() is above `count`; false when `timeout` passed first.
    bool waitForRead(std::uint64_t count, std::chrono::milliseconds timeout);
    // Waits up to `firstAsk` for a first read of the latest offer to be asked
    // for, then up to `timeout` until every read asked for is answered.
    bool settle(std::chrono::milliseconds firstAsk, std::chrono::milliseconds timeout);

private:
    MutterClipboard(GDBusConnection* bus, std::string sessionPath);
    void serve(const char* mimeType, std::uint32_t serial);
    void ownerChanged(bool ours);

    GDBusConnection* bus_;
    std::string sessionPath_;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread server_;
    unsigned subscriptions_[2] = {0, 0};

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::string> offered_;
    bool owner_ = false;
    // Offers made; and of the latest: reads asked for, answered, and done.
    std::uint64_t offers_ = 0;
    std::uint64_t asked_ = 0;
    std::uint64_t answered_ = 0;
    std::uint64_t reads_ = 0;

    friend struct ClipboardSignals;
};

}  // namespace tavix::platform::gnome
