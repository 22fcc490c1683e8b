"""A stand-in for a Mutter that refuses ordinary clients: owns
org.gnome.Mutter.RemoteDesktop on the session bus and answers CreateSession
with AccessDenied. Prints "ready" once it owns the name. Run with Debian's
/usr/bin/python3 (python3-gi)."""
import sys

from gi.repository import Gio, GLib

XML = """
<node>
  <interface name="org.gnome.Mutter.RemoteDesktop">
    <method name="CreateSession"><arg type="o" direction="out"/></method>
  </interface>
</node>
"""


def on_call(connection, sender, path, interface, method, parameters, invocation):
    invocation.return_dbus_error("org.freedesktop.DBus.Error.AccessDenied",
                                 "remote desktop is not allowed for this client")


def on_bus(connection, name):
    info = Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0]
    connection.register_object("/org/gnome/Mutter/RemoteDesktop", info, on_call, None, None)


def on_name(connection, name):
    print("ready", flush=True)


Gio.bus_own_name(Gio.BusType.SESSION, "org.gnome.Mutter.RemoteDesktop",
                 Gio.BusNameOwnerFlags.NONE, on_bus, on_name, lambda *a: sys.exit(1))
GLib.MainLoop().run()
