#!/usr/bin/python3
# A GTK window with one text field (an entry, or a text view with "multi"),
# focused. Prints "ready" once it can take keys; then answers on standard
# output, one JSON line each, the commands "text" (the field's text) and
# "clear" (empties the field).
import json
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

multi = len(sys.argv) > 1 and sys.argv[1] == "multi"
window = Gtk.Window(title="gtk-field")
window.move(40, 40)
window.set_default_size(500, 300)
if multi:
    field = Gtk.TextView()
    field.set_accepts_tab(True)
else:
    field = Gtk.Entry()
window.add(field)


def text():
    if multi:
        buffer = field.get_buffer()
        return buffer.get_text(buffer.get_start_iter(), buffer.get_end_iter(), True)
    return field.get_text()


def clear():
    if multi:
        field.get_buffer().set_text("")
    else:
        field.set_text("")


def on_command(source, condition):
    line = sys.stdin.readline()
    if not line:
        Gtk.main_quit()
        return False
    command = line.strip()
    if command == "text":
        print(json.dumps(text()), flush=True)
    elif command == "clear":
        clear()
        print(json.dumps(""), flush=True)
    return True


def on_focus(widget, event):
    print("ready", flush=True)
    return False


window.connect("destroy", Gtk.main_quit)
field.connect("focus-in-event", on_focus)
GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_command)
window.show_all()
window.present()
field.grab_focus()
Gtk.main()
