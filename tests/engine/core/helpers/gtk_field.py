#!/usr/bin/python3
# A GTK window with one text field (an entry, or a text view with "multi"),
# focused. Prints "ready" once it can take keys; then answers on standard
# output, one JSON line [id, text] each, the commands "text ID" (the field's
# text), "clear ID" (empties the field), "copy ID" (puts "copied ID" on the
# clipboard) and "paste ID" (answers the clipboard's text instead). Every key it gets and every change
# of the keyboard map it hears of goes to standard error, with the time.
# GTK_FIELD_MAP_DELAY=S makes it take S seconds over each change of the
# keyboard map, as a busy program does.
import json
import os
import sys
import time

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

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
    command, _, ident = line.strip().partition(" ")
    if command == "clear":
        clear()
    clipboard = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD)
    if command == "copy":
        clipboard.set_text("copied " + ident, -1)
        clipboard.store()
    if command == "paste":
        print(json.dumps([ident, clipboard.wait_for_text()]), flush=True)
        return True
    print(json.dumps([ident, text()]), flush=True)
    return True


def on_key(widget, event):
    sys.stderr.write("%.3f key %d %s\n" % (time.monotonic(), event.hardware_keycode,
                                            Gdk.keyval_name(event.keyval)))
    return False


map_delay = float(os.environ.get("GTK_FIELD_MAP_DELAY", "0"))


def on_keys_changed(keymap):
    time.sleep(map_delay)
    sys.stderr.write("%.3f keyboard map changed\n" % time.monotonic())


ready = False


def on_focus(widget, event):
    global ready
    if not ready:
        ready = True
        print("ready", flush=True)
    return False


window.connect("destroy", Gtk.main_quit)
field.connect("focus-in-event", on_focus)
field.connect("key-press-event", on_key)
Gdk.Keymap.get_for_display(Gdk.Display.get_default()).connect("keys-changed", on_keys_changed)
GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_command)
window.show_all()
window.present()
field.grab_focus()
Gtk.main()
