"""The windows of a program read and driven over the accessibility bus, as a
screen reader or a test robot does (pyatspi): shared by the tests that start
the Linux program and read its windows there."""
import sys
import time

import pyatspi


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def wait_for(find, what, timeout=30):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    fail("no " + what + " within %d s" % timeout)


def window_of(pid, accepts):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.get_process_id() != pid:
            continue
        for window in app:
            if window is not None and window.childCount > 0 and accepts(window):
                return window
    return None


def press(node):
    """Presses the button once it can be pressed: a window that a modal one has
    just left offers its buttons' actions again only a moment later."""
    def action():
        actions = node.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        return names.index("Press") if "Press" in names else None
    node.queryAction().doAction(wait_for(action, "Press action of %r" % node.name, timeout=10))


def find_node(window, role, name=None):
    for node in descendants(window):
        if node.getRole() == role and (name is None or node.name == name):
            return node
    return None
