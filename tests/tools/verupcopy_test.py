#!/usr/bin/env python3
"""verupcopy as a person or a script runs it, against real mounts.

Runs as root in a private mount namespace of its own (it enters one with
unshare), with a memory file system over /media and a small one per stick
below it. Usage: verupcopy_test.py VERUPCOPY VERUPGEN WORK_FOLDER
"""
import json
import os
import pty
import select
import shutil
import signal
import subprocess
import sys
import time
import unittest

VERUPCOPY, VERUPGEN, WORK = sys.argv[1:4]
UPDATE = os.path.join(WORK, "PROG")
BIG_BYTES = 96 << 20
# The update: a big file, then small ones after it, so that a stick pulled
# while the big one is written is noticed before the next file.
FILES = {"BIG.BIN": BIG_BYTES, "FONTS.DAT": 196608, "MENU.DAT": 40961, "VERSION.TXT": 64}
UPDATE_BYTES = None  # the sources' bytes, verup.inf included


def run(args, env=None, **kwargs):
    return subprocess.run([VERUPCOPY] + args, capture_output=True, text=True, env=env,
                          timeout=120, **kwargs)


def mount_stick(name, size="160m"):
    path = "/media/" + name
    os.makedirs(path, exist_ok=True)
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=" + size, "stick-" + name, path],
                   check=True)
    return path


def unmount_sticks():
    for name in os.listdir("/media"):
        path = "/media/" + name
        subprocess.run(["umount", "-l", path], capture_output=True)
        shutil.rmtree(path, ignore_errors=True)


def files_on(path):
    return sorted(os.listdir(path)) if os.path.isdir(path) else []


def holds_the_update(path):
    for name in ["verup.inf"] + list(FILES):
        with open(os.path.join(UPDATE, name), "rb") as a, open(os.path.join(path, name), "rb") as b:
            if a.read() != b.read():
                return False
    return True


def english():
    env = dict(os.environ)
    for variable in ("LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"):
        env.pop(variable, None)
    return env


class Started:
    """verupcopy running, its standard error read line by line as it comes."""

    def __init__(self, args):
        self.process = subprocess.Popen([VERUPCOPY] + args, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True, env=english())
        self.error_lines = []

    def wait_for_error_line(self, wanted, seconds=60):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            line = self.process.stderr.readline()
            if not line:
                break
            self.error_lines.append(line)
            if line.rstrip("\n") == wanted:
                return True
        return False

    def finish(self):
        out, err = self.process.communicate(timeout=120)
        return self.process.returncode, out, "".join(self.error_lines) + err


class VerupcopyTest(unittest.TestCase):
    def setUp(self):
        unmount_sticks()

    tearDown = setUp

    def test_one_stick_is_written_and_its_line_says_so(self):
        stick = mount_stick("one")
        result = run(["--update", UPDATE, stick], env=english())
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(holds_the_update(stick))
        lines = result.stdout.splitlines()
        self.assertEqual(len(lines), 1, result.stdout)
        self.assertTrue(lines[0].startswith(stick + ": ok: Copying was completed."), lines[0])
        self.assertIn("(5 files, %d bytes," % UPDATE_BYTES, lines[0])
        # Through a pipe: plain lines, one per file and phase, nothing redrawn.
        self.assertNotIn("\x1b", result.stderr)
        for line in (stick + ": writing BIG.BIN", stick + ": reading back VERSION.TXT",
                     stick + ": ejecting", stick + ": ok"):
            self.assertIn(line + "\n", result.stderr)
        # The locale's language.
        again = run(["--update", UPDATE, "--no-eject", stick], env=dict(english(), LANG="de_DE.UTF-8"))
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertIn(stick + ": ok: Kopieren abgeschlossen wurde.", again.stdout)

    def test_four_sticks_one_full_one_pulled(self):
        sticks = [mount_stick("a"), mount_stick("full", "600k"), mount_stick("pulled"),
                  mount_stick("d")]
        started = Started(["--update", UPDATE, "--json"] + sticks)
        self.assertTrue(started.wait_for_error_line(sticks[2] + ": writing BIG.BIN"),
                        "".join(started.error_lines))
        subprocess.run(["umount", "-l", sticks[2]], check=True)
        status, out, err = started.finish()
        self.assertEqual(status, 16, "the full stick's status, the first failure\n" + err)
        results = [json.loads(line) for line in out.splitlines()]
        self.assertEqual([r["target"] for r in results], sticks, out)
        self.assertEqual([r["result"] for r in results], ["ok", "disk-full", "io-error", "ok"],
                         out)
        self.assertEqual(results[1]["file"], "BIG.BIN")
        self.assertEqual(results[1]["code"], -6)
        self.assertEqual((results[0]["files"], results[0]["bytes"]), (5, UPDATE_BYTES))
        self.assertEqual(results[0]["eject"], "no-way")  # a memory file system has no device
        self.assertIsNone(results[2]["eject"])
        self.assertIsInstance(results[3]["seconds"], float)
        for index in (0, 3):
            self.assertTrue(holds_the_update(sticks[index]), sticks[index])
        self.assertEqual(files_on(sticks[1]), [], "the full stick is left as it was")
        self.assertEqual(files_on(sticks[2]), [], "nothing lands in the bare mount-point folder")

    def test_a_target_the_drive_rule_refuses_gets_nothing(self):
        stick = mount_stick("s")
        inside = os.path.join(stick, "sub")
        os.mkdir(inside)
        elsewhere = os.path.join(WORK, "not-a-stick")
        os.makedirs(elsewhere, exist_ok=True)
        result = run(["--update", UPDATE, inside, elsewhere], env=english())
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stdout.splitlines(), [
            inside + ": refused: " + inside + " is not accessible. The device is not ready.",
            elsewhere + ": refused: " + elsewhere + " is not accessible. The device is not ready.",
        ])
        self.assertEqual(files_on(stick), ["sub"])
        self.assertEqual(files_on(inside), [])
        self.assertEqual(files_on(elsewhere), [])
        # Its JSON stays JSON whatever the name holds: quotes, backslashes,
        # a line break, a byte that is not UTF-8.
        odd = os.path.join(WORK, 'a "quoted"\\ name\nwith \udcff')
        os.makedirs(odd, exist_ok=True)
        result = run(["--json", "--update", UPDATE, odd], env=english())
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual([json.loads(line) for line in result.stdout.splitlines()], [{
            "target": odd.replace("\udcff", "\ufffd"), "result": "refused", "code": None,
            "file": None, "files": 0, "bytes": 0, "seconds": 0, "eject": None}])
        self.assertEqual(os.listdir(odd), [])

    def test_ctrl_c_stops_every_run_without_a_manifest(self):
        # A timeout's SIGTERM and a closed terminal's SIGHUP stop as Ctrl-C does.
        for signal_sent in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=signal_sent.name):
                sticks = [mount_stick("x" + signal_sent.name), mount_stick("y" + signal_sent.name)]
                started = Started(["--update", UPDATE] + sticks)
                self.assertTrue(started.wait_for_error_line(sticks[0] + ": writing BIG.BIN"))
                started.process.send_signal(signal_sent)
                time.sleep(0.05)
                started.process.send_signal(signal_sent)  # changes nothing
                status, out, err = started.finish()
                self.assertEqual(status, 130, err)
                lines = out.splitlines()
                self.assertEqual(len(lines), 2, out)
                for stick, line in zip(sticks, lines):
                    self.assertTrue(line.startswith(stick + ": stopped "), line)
                    self.assertNotIn("verup.inf", files_on(stick))
                    self.assertFalse([name for name in files_on(stick) if name.endswith(".TMP")])

    def test_a_reader_that_goes_away_ends_no_copy(self):
        # As "verupcopy ... 2>&1 | head -1" does: the pipe is closed after the
        # first line, and the copies go on to the end.
        stick = mount_stick("piped")
        reader, writer = os.pipe()
        process = subprocess.Popen([VERUPCOPY, "--update", UPDATE, "--no-eject", stick],
                                   stdout=writer, stderr=writer, env=english())
        os.close(writer)
        with os.fdopen(reader) as output:
            output.readline()
        self.assertEqual(process.wait(timeout=120), 0)
        self.assertTrue(holds_the_update(stick))

    def test_on_a_terminal_each_line_is_redrawn(self):
        stick = mount_stick("t")
        leader, follower = pty.openpty()
        process = subprocess.Popen([VERUPCOPY, "--update", UPDATE, stick], stdout=subprocess.PIPE,
                                   stderr=follower, env=english())
        os.close(follower)
        seen = b""
        while True:
            ready, _, _ = select.select([leader], [], [], 60)
            if not ready:
                break
            try:
                chunk = os.read(leader, 4096)
            except OSError:
                break
            if not chunk:
                break
            seen += chunk
        out = process.communicate(timeout=60)[0].decode()
        os.close(leader)
        self.assertEqual(process.returncode, 0)
        text = seen.decode()
        self.assertIn("\x1b[1A", text, "the line is redrawn in place")
        self.assertIn("MB/s", text)
        self.assertNotIn(": writing BIG.BIN\n", text.replace("\r", ""))
        self.assertEqual(len(out.splitlines()), 1, out)
        self.assertTrue(out.startswith(stick + ": ok: "), out)

    def test_usage_and_list(self):
        stick = mount_stick("listed")
        cases = [
            (["--bogus"], 2, "unknown option '--bogus'"),
            (["--update"], 2, "option --update needs a value"),
            ([], 2, "no target given"),
            (["--list", stick], 2, "--list takes no target"),
            (["--update", UPDATE, stick, stick + "/"], 2, "given twice"),
        ]
        for args, status, message in cases:
            with self.subTest(args=args):
                result = run(args)
                self.assertEqual(result.returncode, status)
                self.assertIn(message, result.stderr)
                self.assertEqual(result.stdout, "")
                self.assertEqual(files_on(stick), [])
        self.assertTrue(run(["--help"]).stdout.startswith("usage: verupcopy"))
        self.assertTrue(run(["--version"]).stdout.startswith("verupcopy "))
        listed = run(["--list"]).stdout.splitlines()
        self.assertIn(stick + "/\t\t%d" % (160 << 20), listed)
        self.assertIn({"root": stick + "/", "label": "", "bytes": 160 << 20},
                      [json.loads(line) for line in run(["--list", "--json"]).stdout.splitlines()])


def make_update():
    global UPDATE_BYTES
    shutil.rmtree(UPDATE, ignore_errors=True)
    os.makedirs(UPDATE)
    for name, size in FILES.items():
        with open(os.path.join(UPDATE, name), "wb") as f:
            f.write(bytes(range(256)) * (size // 256) + bytes(size % 256))
    subprocess.run([VERUPGEN, "-o", os.path.join(UPDATE, "verup.inf")] + list(FILES), check=True)
    UPDATE_BYTES = sum(os.path.getsize(os.path.join(UPDATE, n)) for n in os.listdir(UPDATE))


if __name__ == "__main__":
    if os.geteuid() != 0:
        print("verupcopy test: needs root for its mounts; skipped")
        sys.exit(77)
    if os.environ.get("UT_VERUPCOPY_NAMESPACE") != "1":
        os.environ["UT_VERUPCOPY_NAMESPACE"] = "1"
        os.execvp("unshare", ["unshare", "--mount", "--propagation", "private", sys.executable]
                  + sys.argv)
    subprocess.run(["mount", "-t", "tmpfs", "ut-media", "/media"], check=True)
    make_update()
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[4:])
