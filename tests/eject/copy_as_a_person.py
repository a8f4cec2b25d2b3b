#!/usr/bin/python3
"""copy_as_a_person.py PROGRAM BOX_FILE: starts the Linux program on the accessibility
bus of the running D-Bus session, presses Copy as a person would (the drive
list's first entry is selected at start), waits for the box that ends the copy,
writes its caption and text to BOX_FILE and, to BOX_FILE.progress, for how many
seconds the progress dialog was seen with its bar full before the box,
presses its OK button, writes the drive list's entries as it then shows them
to BOX_FILE.drives, one a line, and closes the program with Exit. Exits 1 when a step does not happen in time."""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TITLE = "System Update for Tavrio"


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def windows_of(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            yield from (w for w in app if w is not None)


def wait_for(find, what, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    fail("no %s within %d s" % (what, timeout))


def press(pid, window_name, name, timeout=10):
    """Presses the button of the window, found afresh until the press is taken:
    a window that has just appeared may not offer its buttons yet."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            for window in windows_of(pid):
                if window.name != window_name:
                    continue
                for node in descendants(window):
                    if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == name:
                        node.queryAction().doAction(0)
                        return
        except GLib.GError:
            pass
        time.sleep(0.2)
    seen = [(w.name, [(n.getRoleName(), n.name) for n in descendants(w)])
            for w in windows_of(pid)]
    fail("no button %r in %r within %d s; the windows: %r" % (name, window_name, timeout, seen))


def box(pid):
    """The message box that is open, as (window, caption, text), or None."""
    for window in windows_of(pid):
        if window.name in ("Confirm", "Error") and window.childCount > 0:
            texts = [n.name for n in descendants(window)
                     if n.getRole() == pyatspi.ROLE_LABEL and n.name]
            if texts:
                return window, window.name, texts[0]
    return None


def bar_full(pid):
    """Whether the progress dialog is open with its bar at the end."""
    for window in windows_of(pid):
        if window.name != "Copy":
            continue
        for node in descendants(window):
            if node.getRole() == pyatspi.ROLE_PROGRESS_BAR:
                value = node.queryValue()
                return value.currentValue >= value.maximumValue
    return False


def wait_for_box(pid, timeout):
    """The box after the copy, and how long the bar was seen full before it."""
    deadline = time.monotonic() + timeout
    full_since = full_until = None
    while time.monotonic() < deadline:
        found = box(pid)
        if found is not None:
            full = full_until - full_since if full_since is not None else 0
            return found, full
        try:
            if bar_full(pid):
                full_until = time.monotonic()
                full_since = full_since or full_until
        except GLib.GError:
            pass
        time.sleep(0.2)
    fail("no box after the copy within %d s" % timeout)


def drive_entries(pid):
    """The entries of the main window's second drop-down list, the drives."""
    for window in windows_of(pid):
        if window.name != TITLE:
            continue
        lists = [n for n in descendants(window) if n.getRole() == pyatspi.ROLE_COMBO_BOX]
        if len(lists) == 2:
            return [n.name for n in descendants(lists[1]) if n.getRole() == pyatspi.ROLE_LIST_ITEM]
    fail("no drive list")


def main():
    program, box_file = sys.argv[1], sys.argv[2]
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
               ASAN_OPTIONS="detect_leaks=0")
    process = subprocess.Popen([program], env=env, cwd=os.path.dirname(program))
    try:
        wait_for(lambda: next((w for w in windows_of(process.pid)
                               if w.name == TITLE and w.childCount > 0), None),
                 "main window", 30)
        press(process.pid, TITLE, "Copy")
        (_, caption, text), full = wait_for_box(process.pid, 120)
        with open(box_file, "w") as seen:
            seen.write("[%s] %s" % (caption, text))
        with open(box_file + ".progress", "w") as seen:
            seen.write("%.1f\n" % full)
        press(process.pid, caption, "OK")
        wait_for(lambda: None if box(process.pid) else True, "box closing", 10)
        with open(box_file + ".drives", "w") as listed:
            for entry in drive_entries(process.pid):
                listed.write(entry + "\n")
        press(process.pid, TITLE, "Exit")
        process.wait(timeout=10)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


main()
