#include "mutter_session.h"

#include <gio/gio.h>
#include <linux/input-event-codes.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "display_layout.h"
#include "tavix/platform/log.h"

namespace tavix::platform::gnome {

namespace {

constexpr const char* kRemoteDesktop = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* kScreenCast = "org.gnome.Mutter.ScreenCast";
constexpr const char* kSessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";
constexpr const char* kStreamInterface = "org.gnome.Mutter.ScreenCast.Stream";
// Input must not hang a script: a stopped compositor fails the call within this.
constexpr int kCallTimeoutMs = 500;
constexpr int kStalledCallTimeoutMs = 100;
// Creating the sessions and the first stream takes a few milliseconds on an idle machine.
constexpr int kSetUpTimeoutMs = 5000;

std::string messageOf(GError* error)
{
    std::string text = error ? error->message : "unknown error";
    if (error)
        g_error_free(error);
    return text;
}

void drop(GVariant* value)
{
    if (value)
        g_variant_unref(g_variant_ref_sink(value));
}

}  // namespace

// The D-Bus signals of the session, delivered when the session's context is pumped.
struct MutterSignals {
    static void streamAdded(GDBusConnection*, const char*, const char*, const char*, const char*,
                            GVariant* parameters, gpointer data)
    {
        guint32 node = 0;
        g_variant_get(parameters, "(u)", &node);
        static_cast<MutterSession*>(data)->node_ = node;
    }
    static void closed(GDBusConnection*, const char*, const char*, const char*, const char*,
                       GVariant*, gpointer data)
    {
        static_cast<MutterSession*>(data)->markEnded("Mutter closed the remote-desktop session");
    }
    static void ownerChanged(GDBusConnection*, const char*, const char*, const char*, const char*,
                             GVariant* parameters, gpointer data)
    {
        const char* name = nullptr;
        const char* before = nullptr;
        const char* after = nullptr;
        g_variant_get(parameters, "(&s&s&s)", &name, &before, &after);
        if (after && !*after)
            static_cast<MutterSession*>(data)->markEnded(
                "org.gnome.Mutter.RemoteDesktop left the session bus (Mutter ended)");
    }
};

MutterSession* MutterSession::instance()
{
    static const std::unique_ptr<MutterSession> session = [] {
        std::unique_ptr<MutterSession> opened(new MutterSession);
        std::string error;
        if (!opened->open(&error)) {
            logLine("GNOME: no remote-desktop session: " + error);
            return std::unique_ptr<MutterSession>();
        }
        return opened;
    }();
    return session.get();
}

MutterSession::~MutterSession()
{
    // Its thread serves the clipboard over our connection: it ends first.
    clipboard_.reset();
    if (bus_) {
        for (unsigned id : subscriptions_)
            if (id)
                g_dbus_connection_signal_unsubscribe(bus_, id);
        // Closing the connection ends both sessions in Mutter.
        g_dbus_connection_close_sync(bus_, nullptr, nullptr);
        g_object_unref(bus_);
    }
    if (context_)
        g_main_context_unref(context_);
}

GVariant* MutterSession::call(const char* destination, const char* path, const char* interface,
                              const char* method, GVariant* parameters, const char* replyType,
                              std::string* error, int timeoutMs)
{
    GError* failure = nullptr;
    GVariant* reply =
        g_dbus_connection_call_sync(bus_, destination, path, interface, method, parameters,
                                    replyType ? G_VARIANT_TYPE(replyType) : nullptr,
                                    G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs, nullptr, &failure);
    if (!reply) {
        const bool gone = g_error_matches(failure, G_IO_ERROR, G_IO_ERROR_CLOSED)
            || g_error_matches(failure, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN)
            || g_error_matches(failure, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER)
            || g_error_matches(failure, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT)
            || g_error_matches(failure, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD);
        *error = std::string(method) + ": " + messageOf(failure);
        if (gone && !sessionPath_.empty())
            markEnded(*error);
    }
    return reply;
}

bool MutterSession::open(std::string* error)
{
    GError* failure = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
    if (!address) {
        *error = "no session bus (" + messageOf(failure) + ")";
        return false;
    }
    // A connection of our own: Mutter ties the sessions to it, and no other
    // user of the bus in this process can close it under us.
    bus_ = g_dbus_connection_new_for_address_sync(
        address,
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
                             | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &failure);
    const std::string where = address;
    g_free(address);
    if (!bus_) {
        *error =
            "the session bus at " + where + " refuses a connection (" + messageOf(failure) + ")";
        return false;
    }
    g_dbus_connection_set_exit_on_close(bus_, FALSE);
    context_ = g_main_context_new();

    // Signals are delivered to the context that is the thread's default when subscribing.
    g_main_context_push_thread_default(context_);
    subscriptions_[0] = g_dbus_connection_signal_subscribe(
        bus_, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
        "/org/freedesktop/DBus", kRemoteDesktop, G_DBUS_SIGNAL_FLAGS_NONE,
        &MutterSignals::ownerChanged, this, nullptr);
    g_main_context_pop_thread_default(context_);

    GVariant* reply = call(kRemoteDesktop, "/org/gnome/Mutter/RemoteDesktop", kRemoteDesktop,
                           "CreateSession", nullptr, "(o)", error, kSetUpTimeoutMs);
    if (!reply) {
        *error = "org.gnome.Mutter.RemoteDesktop refused a session (" + *error + ")";
        return false;
    }
    const char* path = nullptr;
    g_variant_get(reply, "(&o)", &path);
    sessionPath_ = path;
    g_variant_unref(reply);

    g_main_context_push_thread_default(context_);
    subscriptions_[1] = g_dbus_connection_signal_subscribe(
        bus_, kRemoteDesktop, kSessionInterface, "Closed", sessionPath_.c_str(), nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, &MutterSignals::closed, this, nullptr);
    g_main_context_pop_thread_default(context_);

    reply =
        call(kRemoteDesktop, sessionPath_.c_str(), "org.freedesktop.DBus.Properties", "Get",
             g_variant_new("(ss)", kSessionInterface, "SessionId"), "(v)", error, kSetUpTimeoutMs);
    if (!reply)
        return false;
    GVariant* idValue = nullptr;
    g_variant_get(reply, "(v)", &idValue);
    const std::string sessionId = g_variant_is_of_type(idValue, G_VARIANT_TYPE_STRING)
        ? g_variant_get_string(idValue, nullptr)
        : "";
    g_variant_unref(idValue);
    g_variant_unref(reply);

    // The screen cast belongs to the remote-desktop session: absolute pointer
    // positions are given on its stream.
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "remote-desktop-session-id",
                          g_variant_new_string(sessionId.c_str()));
    reply = call(kScreenCast, "/org/gnome/Mutter/ScreenCast", kScreenCast, "CreateSession",
                 g_variant_new("(a{sv})", &options), "(o)", error, kSetUpTimeoutMs);
    if (!reply) {
        *error = "org.gnome.Mutter.ScreenCast refused a session (" + *error + ")";
        return false;
    }
    g_variant_get(reply, "(&o)", &path);
    screenCastPath_ = path;
    g_variant_unref(reply);

    if (!record(error))
        return false;

    g_main_context_push_thread_default(context_);
    subscriptions_[2] = g_dbus_connection_signal_subscribe(
        bus_, kScreenCast, kStreamInterface, "PipeWireStreamAdded", streamPath_.c_str(), nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, &MutterSignals::streamAdded, this, nullptr);
    g_main_context_pop_thread_default(context_);

    reply = call(kRemoteDesktop, sessionPath_.c_str(), kSessionInterface, "Start", nullptr, nullptr,
                 error, kSetUpTimeoutMs);
    if (!reply)
        return false;
    g_variant_unref(reply);

    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kSetUpTimeoutMs);
    while (node_ == 0 && !ended_ && std::chrono::steady_clock::now() < deadline) {
        pump();
        if (node_ == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (node_ == 0) {
        *error = ended_ ? endReason_ : "Mutter announced no PipeWire stream for the monitor";
        return false;
    }

    // Mutter makes its virtual pointer and keyboard on their first event: a
    // move by nothing and a key no layout gives a symbol (F24) make both
    // without acting on any window. Done here, before anything reads the
    // stream: a keyboard made while the stream is read may never answer.
    const struct {
        const char* method;
        GVariant* parameters;
    } warmUps[] = {
        {"NotifyPointerMotionRelative", g_variant_new("(dd)", 0.0, 0.0)},
        {"NotifyKeyboardKeycode", g_variant_new("(ub)", std::uint32_t(KEY_F24), TRUE)},
        {"NotifyKeyboardKeycode", g_variant_new("(ub)", std::uint32_t(KEY_F24), FALSE)},
    };
    bool warm = true;
    for (const auto& step : warmUps) {
        if (!warm) {
            drop(step.parameters);
            continue;
        }
        reply = call(kRemoteDesktop, sessionPath_.c_str(), kSessionInterface, step.method,
                     step.parameters, nullptr, error, kSetUpTimeoutMs);
        warm = reply != nullptr;
        if (reply)
            g_variant_unref(reply);
    }
    if (!warm) {
        *error = "Mutter refused the remote-desktop pointer or keyboard (" + *error + ")";
        return false;
    }

    reply =
        call(kScreenCast, streamPath_.c_str(), "org.freedesktop.DBus.Properties", "Get",
             g_variant_new("(ss)", kStreamInterface, "Parameters"), "(v)", error, kSetUpTimeoutMs);
    if (!reply)
        return false;
    GVariant* parameters = nullptr;
    g_variant_get(reply, "(v)", &parameters);
    g_variant_unref(reply);
    int width = 0, height = 0;
    g_variant_lookup(parameters, "size", "(ii)", &width, &height);
    g_variant_unref(parameters);
    // An area's stream tells no size: it is the area asked for.
    if (!monitors_.empty())
        return true;
    if (width <= 0 || height <= 0) {
        *error = "the monitor's stream tells no size";
        return false;
    }
    monitor_ = Rect{0, 0, width, height};
    monitors_ = {Monitor{monitor_, 1.0, true}};
    recorded_ = monitor_;
    return true;
}

bool MutterSession::record(std::string* error)
{
    // Without the pointer: a script's pictures never hold it.
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&properties, "{sv}", "cursor-mode", g_variant_new_uint32(0));
    std::string layoutError;
    const std::vector<Monitor> layout = monitorLayout(bus_, kSetUpTimeoutMs, &layoutError);
    GVariant* reply = nullptr;
    // An area is given in the layout's logical pixels: with a monitor scaled,
    // its stream's pixels would not be the desktop's. Then the primary alone.
    const bool unscaled = std::all_of(layout.begin(), layout.end(),
                                      [](const Monitor& monitor) { return monitor.scale == 1.0; });
    if (layout.size() > 1 && !unscaled)
        logLine("GNOME: a monitor is scaled: only the primary monitor is recorded");
    if (layout.size() > 1 && unscaled) {
        // One stream of the monitors' bounding box (parts between them are
        // black), so that a grab across them is one copy and the pointer
        // reaches each one through the stream's coordinates.
        int left = layout[0].area.x, top = layout[0].area.y;
        int right = left + layout[0].area.width, bottom = top + layout[0].area.height;
        for (const Monitor& monitor : layout) {
            left = std::min(left, monitor.area.x);
            top = std::min(top, monitor.area.y);
            right = std::max(right, monitor.area.x + monitor.area.width);
            bottom = std::max(bottom, monitor.area.y + monitor.area.height);
        }
        reply =
            call(kScreenCast, screenCastPath_.c_str(), "org.gnome.Mutter.ScreenCast.Session",
                 "RecordArea",
                 g_variant_new("(iiiia{sv})", left, top, right - left, bottom - top, &properties),
                 "(o)", error, kSetUpTimeoutMs);
        if (reply) {
            // Desktop pixels have their origin at the primary's top left.
            const int originX = layout[0].area.x, originY = layout[0].area.y;
            for (Monitor monitor : layout) {
                monitor.area.x -= originX;
                monitor.area.y -= originY;
                monitors_.push_back(monitor);
            }
            monitor_ = monitors_[0].area;
            recorded_ = Rect{left - originX, top - originY, right - left, bottom - top};
        }
    } else {
        // The primary monitor (an empty connector).
        reply = call(kScreenCast, screenCastPath_.c_str(), "org.gnome.Mutter.ScreenCast.Session",
                     "RecordMonitor", g_variant_new("(sa{sv})", "", &properties), "(o)", error,
                     kSetUpTimeoutMs);
    }
    if (!reply)
        return false;
    const char* path = nullptr;
    g_variant_get(reply, "(&o)", &path);
    streamPath_ = path;
    g_variant_unref(reply);
    return true;
}

void MutterSession::pump()
{
    while (g_main_context_iteration(context_, FALSE)) {
    }
}

void MutterSession::markEnded(const std::string& why)
{
    if (ended_.exchange(true))
        return;
    endReason_ = why;
    logLine("GNOME: the remote-desktop session has ended (" + why
            + "): input and grabs fail from now on");
}

bool MutterSession::alive()
{
    std::lock_guard<std::mutex> lock(mutex_);
    pump();
    if (!ended_ && g_dbus_connection_is_closed(bus_))
        markEnded("the session bus closed our connection");
    return !ended_;
}

MutterClipboard* MutterSession::clipboard()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!clipboard_ && !ended_)
        clipboard_ = MutterClipboard::enable(bus_, sessionPath_);
    return clipboard_.get();
}

bool MutterSession::responsive()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!stalled_)
        return true;
    // A property of the session: answered by Mutter's main loop (a peer ping
    // is answered by its bus thread even while the compositor hangs).
    std::string error;
    GVariant* reply = call(kRemoteDesktop, sessionPath_.c_str(), "org.freedesktop.DBus.Properties",
                           "Get", g_variant_new("(ss)", kSessionInterface, "SessionId"), "(v)",
                           &error, kStalledCallTimeoutMs);
    if (!reply)
        return false;
    g_variant_unref(reply);
    stalled_ = false;
    return true;
}

bool MutterSession::notify(const char* method, GVariant* parameters)
{
    std::lock_guard<std::mutex> lock(mutex_);
    pump();
    if (ended_) {
        drop(parameters);
        logLine(std::string("GNOME: ") + method
                + " not sent: the remote-desktop session has ended (" + endReason_ + ")");
        return false;
    }
    std::string error;
    GError* failure = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus_, kRemoteDesktop, sessionPath_.c_str(), kSessionInterface, method, parameters, nullptr,
        G_DBUS_CALL_FLAGS_NO_AUTO_START, stalled_ ? kStalledCallTimeoutMs : kCallTimeoutMs, nullptr,
        &failure);
    if (!reply) {
        const bool timedOut = g_error_matches(failure, G_IO_ERROR, G_IO_ERROR_TIMED_OUT);
        const bool gone = g_error_matches(failure, G_IO_ERROR, G_IO_ERROR_CLOSED)
            || g_error_matches(failure, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN)
            || g_error_matches(failure, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER)
            || g_error_matches(failure, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT)
            || g_error_matches(failure, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY);
        error = std::string(method) + ": " + messageOf(failure);
        if (timedOut)
            stalled_ = true;
        logLine("GNOME: " + error + (timedOut ? " (Mutter does not answer)" : ""));
        if (gone)
            markEnded(error);
        return false;
    }
    stalled_ = false;
    g_variant_unref(reply);
    lastInput_ = std::chrono::steady_clock::now().time_since_epoch().count();
    return true;
}

}  // namespace tavix::platform::gnome
