#include "gnome_probe.h"

#include <gio/gio.h>

namespace tavix::platform::gnome {

namespace {

std::string messageOf(GError* error)
{
    std::string text = error ? error->message : "unknown error";
    if (error)
        g_error_free(error);
    return text;
}

}  // namespace

GnomeProbe probeGnome()
{
    GnomeProbe probe;
    GError* failure = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
    if (!address) {
        probe.busProblem = messageOf(failure);
        return probe;
    }
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address,
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
                             | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &failure);
    g_free(address);
    if (!bus) {
        probe.busProblem = messageOf(failure);
        return probe;
    }
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    probe.busReachable = true;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", "org.gnome.Mutter.RemoteDesktop"),
        G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, &failure);
    if (reply) {
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        probe.hasRemoteDesktop = owned;
        g_variant_unref(reply);
    } else {
        probe.busProblem = messageOf(failure);
    }
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return probe;
}

}  // namespace tavix::platform::gnome
