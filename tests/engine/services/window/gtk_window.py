#!/usr/bin/python3
"""A GTK window for the window tests: gtk_window.py TITLE [DELAY_MS]

Shows a window titled TITLE (after DELAY_MS), prints its pid once it is shown,
and exits with status 0 when the window is closed."""
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402


def show(title):
    window = Gtk.Window(title=title)
    window.set_default_size(300, 200)
    window.connect("destroy", Gtk.main_quit)
    window.add(Gtk.Label(label=title))
    window.show_all()
    print(os.getpid(), flush=True)
    return False


title = sys.argv[1]
delay = int(sys.argv[2]) if len(sys.argv) > 2 else 0
GLib.timeout_add(delay, show, title)
Gtk.main()
