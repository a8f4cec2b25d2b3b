#!/usr/bin/python3
"""wayland_copy.py FOLDER STICK PROTOCOL_LOG: starts FOLDER's program on the
Wayland display of the environment (its protocol log into PROTOCOL_LOG) and
drives its windows over the accessibility bus of the running D-Bus session:
the main window appears with its title, its drive list shows the stick
mounted at STICK and has it chosen, Copy ends in the message that copying
was completed (whether the stick could be ejected aside), and the stick then holds the update folder's files. Exits 1
on the first fault."""
import filecmp
import os
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from atspi_windows import descendants, fail, find_node, press, wait_for, window_of  # noqa: E402

TITLE = "System Update for Tavrio"
COMPLETED = "Copying was completed."


def main():
    folder, stick, protocol_log = sys.argv[1:4]
    entry = stick.rstrip("/") + "/ (Removable Disk)"
    env = dict(os.environ, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", ASAN_OPTIONS="detect_leaks=0")
    with open(protocol_log, "w") as log:
        process = subprocess.Popen([os.path.join(folder, "542UpdateTool")], env=env, cwd=folder,
                                   stdout=log, stderr=log)
    try:
        main_window = wait_for(lambda: window_of(process.pid, lambda w: w.name == TITLE),
                               "main window titled %r" % TITLE)
        lists = [n for n in main_window if n is not None and n.getRole() == pyatspi.ROLE_COMBO_BOX]
        if len(lists) != 2:
            fail("%d drop-down lists, not 2" % len(lists))
        drives = lists[1]
        entries = [n.name for n in descendants(drives) if n.getRole() == pyatspi.ROLE_LIST_ITEM]
        if entry not in entries:
            fail("the drive list holds %r, not %r" % (entries, entry))
        if drives.name != entry:
            fail("the drive list has %r chosen, not %r" % (drives.name, entry))

        press(find_node(main_window, pyatspi.ROLE_PUSH_BUTTON, "Copy"))
        # The progress dialog comes and goes; the message box has an OK button.
        box = wait_for(lambda: window_of(process.pid, lambda w: w.name != TITLE and find_node(
            w, pyatspi.ROLE_PUSH_BUTTON, "OK") is not None), "message box after Copy", timeout=60)
        # Its first line says that the copy completed; what follows says
        # whether the stick could be ejected (a tmpfs cannot).
        texts = [n.name for n in descendants(box) if n.getRole() == pyatspi.ROLE_LABEL]
        if COMPLETED not in [text.split("\n")[0] for text in texts]:
            fail("after Copy the program says %r, not %r" % (texts, COMPLETED))
        press(find_node(box, pyatspi.ROLE_PUSH_BUTTON, "OK"))

        update = os.path.join(folder, "PROG")
        for name in sorted(os.listdir(update)):
            if not filecmp.cmp(os.path.join(update, name), os.path.join(stick, name), shallow=False):
                fail("%s on the stick is not the update's %s" % (name, name))

        press(find_node(main_window, pyatspi.ROLE_PUSH_BUTTON, "Exit"))
        if process.wait(timeout=20) != 0:
            fail("the program exited with %d" % process.returncode)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    print("copied %d files onto %s" % (len(os.listdir(update)), entry))


main()
