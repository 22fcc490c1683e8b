#include "mutter_clipboard.h"

#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "tavix/platform/log.h"

namespace tavix::platform::gnome {

namespace {

constexpr const char* kRemoteDesktop = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* kSessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";
constexpr int kCallTimeoutMs = 1000;
// How long a program may take to hand over the clipboard's text, or to take ours.
constexpr auto kTransferTime = std::chrono::seconds(2);
// Text larger than this is not read back from the clipboard.
constexpr std::size_t kMostText = std::size_t(64) << 20;
// The types text is offered as: Wayland programs ask for the first,
// XWayland ones for the X names.
const char* const kTextTypes[] = {
    "text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "STRING", "TEXT", nullptr};

std::string messageOf(GError* error)
{
    std::string text = error ? error->message : "unknown error";
    if (error)
        g_error_free(error);
    return text;
}

int waitFor(int fd, short events, std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return 0;
    pollfd one{fd, events, 0};
    int ready;
    do
        ready = poll(&one, 1, int(left.count()));
    while (ready < 0 && errno == EINTR);
    return ready;
}

bool writeAll(int fd, const std::string& bytes)
{
    // A reader that stops midway must not hold the writer past the deadline.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + kTransferTime;
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (waitFor(fd, POLLOUT, deadline) <= 0)
            return false;
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno != EINTR && errno != EAGAIN)
            return false;
        if (written > 0)
            done += std::size_t(written);
    }
    return true;
}

std::optional<std::string> readAll(int fd)
{
    const auto deadline = std::chrono::steady_clock::now() + kTransferTime;
    std::string bytes;
    char chunk[65536];
    for (;;) {
        if (waitFor(fd, POLLIN, deadline) <= 0)
            return std::nullopt;
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got == 0)
            return bytes;
        if (got < 0 && errno != EINTR && errno != EAGAIN)
            return std::nullopt;
        if (got > 0)
            bytes.append(chunk, std::size_t(got));
        if (bytes.size() > kMostText)
            return std::nullopt;
    }
}

// Calls `method` of the session, which answers with a file descriptor
// ("(h)"); -1 with the reason in `error`.
int callForDescriptor(GDBusConnection* bus, const std::string& sessionPath, const char* method,
                      GVariant* parameters, std::string* error)
{
    GUnixFDList* list = nullptr;
    GError* failure = nullptr;
    GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
        bus, kRemoteDesktop, sessionPath.c_str(), kSessionInterface, method, parameters,
        G_VARIANT_TYPE("(h)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, &list,
        nullptr, &failure);
    if (!reply) {
        *error = messageOf(failure);
        return -1;
    }
    gint32 index = -1;
    g_variant_get(reply, "(h)", &index);
    g_variant_unref(reply);
    const int fd = list ? g_unix_fd_list_get(list, index, &failure) : -1;
    if (fd < 0)
        *error = list ? messageOf(failure) : "no descriptor came with the answer";
    if (list)
        g_object_unref(list);
    return fd;
}

}  // namespace

// The session's clipboard signals, delivered on the serving thread.
struct ClipboardSignals {
    static void transfer(GDBusConnection*, const char*, const char*, const char*, const char*,
                         GVariant* parameters, gpointer data)
    {
        const char* mimeType = nullptr;
        guint32 serial = 0;
        g_variant_get(parameters, "(&su)", &mimeType, &serial);
        static_cast<MutterClipboard*>(data)->serve(mimeType, serial);
    }
    static void ownerChanged(GDBusConnection*, const char*, const char*, const char*, const char*,
                             GVariant* parameters, gpointer data)
    {
        GVariant* options = nullptr;
        g_variant_get(parameters, "(@a{sv})", &options);
        gboolean ours = FALSE;
        g_variant_lookup(options, "session-is-owner", "b", &ours);
        g_variant_unref(options);
        static_cast<MutterClipboard*>(data)->ownerChanged(ours);
    }
};

MutterClipboard::MutterClipboard(GDBusConnection* bus, std::string sessionPath)
    : bus_(bus), sessionPath_(std::move(sessionPath))
{
}

std::unique_ptr<MutterClipboard> MutterClipboard::enable(GDBusConnection* bus,
                                                         const std::string& sessionPath)
{
    std::unique_ptr<MutterClipboard> clipboard(new MutterClipboard(bus, sessionPath));
    clipboard->context_ = g_main_context_new();
    clipboard->loop_ = g_main_loop_new(clipboard->context_, FALSE);
    // Signals are delivered to the context that is the thread's default when subscribing.
    g_main_context_push_thread_default(clipboard->context_);
    clipboard->subscriptions_[0] = g_dbus_connection_signal_subscribe(
        bus, kRemoteDesktop, kSessionInterface, "SelectionTransfer", sessionPath.c_str(), nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, &ClipboardSignals::transfer, clipboard.get(), nullptr);
    clipboard->subscriptions_[1] = g_dbus_connection_signal_subscribe(
        bus, kRemoteDesktop, kSessionInterface, "SelectionOwnerChanged", sessionPath.c_str(),
        nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &ClipboardSignals::ownerChanged, clipboard.get(),
        nullptr);
    g_main_context_pop_thread_default(clipboard->context_);
    clipboard->server_ = std::thread([context = clipboard->context_, loop = clipboard->loop_] {
        g_main_context_push_thread_default(context);
        g_main_loop_run(loop);
        g_main_context_pop_thread_default(context);
    });

    GError* failure = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, kRemoteDesktop, sessionPath.c_str(), kSessionInterface, "EnableClipboard",
        g_variant_new_parsed("(@a{sv} {},)"), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
        kCallTimeoutMs, nullptr, &failure);
    if (!reply) {
        logLine("GNOME: Mutter refuses its clipboard to the session: " + messageOf(failure));
        return nullptr;
    }
    g_variant_unref(reply);
    return clipboard;
}

MutterClipboard::~MutterClipboard()
{
    if (loop_)
        g_main_loop_quit(loop_);
    if (server_.joinable())
        server_.join();
    for (unsigned id : subscriptions_)
        if (id)
            g_dbus_connection_signal_unsubscribe(bus_, id);
    if (loop_)
        g_main_loop_unref(loop_);
    if (context_)
        g_main_context_unref(context_);
}

void MutterClipboard::serve(const char* mimeType, std::uint32_t serial)
{
    std::optional<std::string> text;
    std::uint64_t offer = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        text = offered_;
        offer = offers_;
        ++asked_;
    }
    bool done = false;
    std::string error = "nothing is offered";
    if (text) {
        const int fd = callForDescriptor(bus_, sessionPath_, "SelectionWrite",
                                         g_variant_new("(u)", serial), &error);
        if (fd >= 0) {
            done = writeAll(fd, *text);
            close(fd);
            if (!done)
                error = "the program did not take the text";
        }
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus_, kRemoteDesktop, sessionPath_.c_str(), kSessionInterface, "SelectionWriteDone",
        g_variant_new("(ub)", serial, gboolean(done)), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
        kCallTimeoutMs, nullptr, nullptr);
    if (reply)
        g_variant_unref(reply);
    if (!done)
        logLine(std::string("GNOME: the clipboard's text was not handed over as ") + mimeType + ": "
                + error);
    std::lock_guard<std::mutex> lock(mutex_);
    // Reads of an earlier offer count for nothing now.
    if (offer != offers_)
        return;
    ++answered_;
    if (done)
        ++reads_;
    changed_.notify_all();
}

void MutterClipboard::ownerChanged(bool ours)
{
    std::lock_guard<std::mutex> lock(mutex_);
    owner_ = ours;
    changed_.notify_all();
}

std::optional<std::string> MutterClipboard::text()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (owner_ && offered_)
            return offered_;
    }
    // No owner, or no text among its types: no descriptor.
    for (const char* type : {"text/plain;charset=utf-8", "UTF8_STRING"}) {
        std::string error;
        const int fd = callForDescriptor(bus_, sessionPath_, "SelectionRead",
                                         g_variant_new("(s)", type), &error);
        if (fd < 0)
            continue;
        std::optional<std::string> text = readAll(fd);
        close(fd);
        if (text)
            return text;
    }
    return std::nullopt;
}

bool MutterClipboard::offer(const std::string& text)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        offered_ = text;
        owner_ = false;
        ++offers_;
        asked_ = answered_ = reads_ = 0;
    }
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "mime-types", g_variant_new_strv(kTextTypes, -1));
    GError* failure = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus_, kRemoteDesktop, sessionPath_.c_str(), kSessionInterface, "SetSelection",
        g_variant_new("(a{sv})", &options), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
        kCallTimeoutMs, nullptr, &failure);
    if (!reply) {
        logLine("GNOME: Mutter refuses text on the clipboard: " + messageOf(failure));
        return false;
    }
    g_variant_unref(reply);
    std::unique_lock<std::mutex> lock(mutex_);
    if (!changed_.wait_for(lock, kTransferTime, [this] { return owner_; })) {
        logLine("GNOME: Mutter did not give the clipboard to the session");
        return false;
    }
    return true;
}

std::uint64_t MutterClipboard::reads()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return reads_;
}

bool MutterClipboard::waitForRead(std::uint64_t count, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return reads_ > count; });
}

bool MutterClipboard::settle(std::chrono::milliseconds firstAsk, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, firstAsk, [&] { return asked_ > 0; });
    return changed_.wait_for(lock, timeout, [&] { return answered_ >= asked_; });
}

}  // namespace tavix::platform::gnome
