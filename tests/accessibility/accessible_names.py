#!/usr/bin/python3
"""accessible_names.py PROGRAM WORK_DIR: starts the Linux program (a copy in a
folder of its own, whose settings file picks the language) on the accessibility
bus of the running D-Bus session and reads its main window as a screen reader
does. Each drop-down list is labelled by the text beside it (the relation a
screen reader announces as the list's name; Qt, as GTK, gives a list's current
entry as its accessible name, and the label as that name while the list is
empty), and the hidden default button is not offered at all. Prints what it
read; exits 1 on the first fault."""
import os
import shutil
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from atspi_windows import descendants, fail  # noqa: E402

# Per language: its offset, the window's title, the labels of the language
# list and of the drive list, and the buttons a person sees.
LANGUAGES = [
    (0, "System Update for Tavrio", "Language : ", "Select the USB flash drive.",
     ["Instructions", "Copy", "Exit"], "English"),
    (2000, "System Update\u00a0f\u00fcr\u00a0Tavrio", "Sprache : ",
     "W\u00e4hlen Sie den\u00a0USB-Stick.", ["Anleitung", "Kopie", "Beenden"], "Deutsch"),
]


def relation_targets(node, relation):
    return [r.getTarget(i) for r in node.getRelationSet() if r.getRelationType() == relation
            for i in range(r.getNTargets())]


def same(a, b):
    return (a.getRoleName(), a.name, a.getIndexInParent()) == \
        (b.getRoleName(), b.name, b.getIndexInParent())


def main_window(pid, title, timeout=20):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.get_process_id() != pid:
                continue
            for window in app:
                if window is not None and window.name == title and window.childCount > 0:
                    return window
        time.sleep(0.2)
    return None


def check_language(program, work, offset, title, language_label, drive_label, buttons,
                   language_name):
    folder = os.path.join(work, str(offset))
    os.makedirs(folder)
    copy = shutil.copy2(program, folder)
    with open(os.path.join(folder, "542UpdateTool.ini"), "w") as settings:
        settings.write("[LANGUAGE]\r\nSLCT_LANG=%d\r\n" % offset)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
               ASAN_OPTIONS="detect_leaks=0")
    process = subprocess.Popen([copy], env=env, cwd=folder)
    try:
        window = main_window(process.pid, title)
        if window is None:
            fail("no main window titled %r on the accessibility bus" % title)
        controls = [child for child in window if child is not None]
        print("%s (%s):" % (title, language_name))
        for control in controls:
            labelled_by = [t.name for t in relation_targets(control, pyatspi.RELATION_LABELLED_BY)]
            print("  %s %r%s" % (control.getRoleName(), control.name,
                                 ", labelled by %r" % labelled_by[0] if labelled_by else ""))

        lists = [(i, c) for i, c in enumerate(controls) if c.getRole() == pyatspi.ROLE_COMBO_BOX]
        if len(lists) != 2:
            fail("%d drop-down lists, not 2" % len(lists))
        for (index, combo), label_text in zip(lists, [language_label, drive_label]):
            before = controls[index - 1]
            if before.getRole() != pyatspi.ROLE_LABEL or before.name != label_text:
                fail("the list at %d follows %s %r, not the label %r"
                     % (index, before.getRoleName(), before.name, label_text))
            labels = relation_targets(combo, pyatspi.RELATION_LABELLED_BY)
            if len(labels) != 1 or not same(labels[0], before):
                fail("the list after %r is labelled by %r" % (label_text, [l.name for l in labels]))
            targets = relation_targets(before, pyatspi.RELATION_LABEL_FOR)
            if len(targets) != 1 or not same(targets[0], combo):
                fail("the label %r labels %r" % (label_text, [t.name for t in targets]))
        if lists[0][1].name != language_name:
            fail("the language list reads %r, not its entry %r" % (lists[0][1].name, language_name))
        if lists[1][1].name != drive_label:
            fail("the empty drive list reads %r, not its label %r" % (lists[1][1].name, drive_label))

        pressable = [node.name for node in descendants(window)
                     if node.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        if pressable != buttons:
            fail("the buttons offered are %r, not %r" % (pressable, buttons))
    finally:
        process.kill()
        process.wait()


def main():
    program, work = sys.argv[1], sys.argv[2]
    for language in LANGUAGES:
        check_language(program, work, *language)
    print("every drop-down list is labelled by the text beside it; no hidden button is offered")


main()
