#!/usr/bin/python3
"""A GTK 3 or GTK 4 entry, or a GTK 4 text view, for the IBus test: writes what it holds to a file.

In the entry Return (its activation) ends a line as a terminal would: the
line goes to the file's transcript and the entry starts empty. The file
always holds the transcript followed by the entry's text. The text view
("4-editor") is an editor's page: the file holds its text.
Usage: gtk_client.py 3|4|4-editor TITLE FILE
"""
import os
import sys

import gi

version, title, path = sys.argv[1], sys.argv[2], sys.argv[3]
gi.require_version('Gtk', version[0] + '.0')
from gi.repository import GLib, Gtk  # noqa: E402

transcript = []


def write(entry):
    text = ''.join(transcript) + entry.get_text()
    with open(path + '.new', 'w', encoding='utf-8') as out:
        out.write(text)
    os.replace(path + '.new', path)


def activate(entry):
    transcript.append(entry.get_text() + '\n')
    entry.set_text('')
    write(entry)


def write_view(buffer):
    with open(path + '.new', 'w', encoding='utf-8') as out:
        out.write(buffer.get_text(buffer.get_start_iter(), buffer.get_end_iter(), True))
    os.replace(path + '.new', path)


if version == '4-editor':
    loop = GLib.MainLoop()
    view = Gtk.TextView()
    view.get_buffer().connect('changed', write_view)
    window = Gtk.Window(title=title, default_width=500, default_height=300)
    window.set_child(view)
    window.connect('close-request', lambda *_: loop.quit())
    window.present()
    view.grab_focus()
    loop.run()
    sys.exit()
entry = Gtk.Entry()
entry.connect('changed', write)
entry.connect('activate', activate)
if version == '3':
    window = Gtk.Window(title=title)
    window.add(entry)
    window.connect('destroy', Gtk.main_quit)
    window.show_all()
    Gtk.main()
else:
    loop = GLib.MainLoop()
    window = Gtk.Window(title=title)
    window.set_child(entry)
    window.connect('close-request', lambda *_: loop.quit())
    window.present()
    loop.run()
