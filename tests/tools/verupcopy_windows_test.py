#!/usr/bin/env python3
"""verupcopy.exe under Wine, on the removable drives of scripts/test.sh's prefix.

E: and F: are removable drives over folders (UT_DRIVE_E_DIR, UT_DRIVE_F_DIR);
K: is removable and holds the full medium once its holder is renamed into
place (UT_DRIVE_K_DIR, UT_FULL_MEDIUM_HOLDER); C: is a fixed disk.
Usage: verupcopy_windows_test.py EMULATOR VERUPCOPY_EXE UPDATE_FOLDER
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

EMULATOR, VERUPCOPY, UPDATE = sys.argv[1:4]


def unix_path(windows_path):
    return windows_path[2:].replace("\\", "/") if windows_path.startswith("Z:") else windows_path


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run(args):
    return subprocess.run([EMULATOR, VERUPCOPY] + args, capture_output=True, text=True,
                          timeout=180)


def interrupt_the_program():
    """SIGINT to the Linux process that runs verupcopy.exe: the one wine
    started, or (a 64-bit program from the 32-bit loader) the one that
    start.exe made beside it. Only in this test's Wine prefix: other
    programs of that name may run elsewhere on the machine."""
    exe = os.path.basename(VERUPCOPY)
    prefix = ("WINEPREFIX=" + os.environ.get("WINEPREFIX", "")).encode()
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as cmdline:
                first = cmdline.read().split(b"\0")[0].decode(errors="replace")
            with open("/proc/%s/environ" % pid, "rb") as environ:
                ours = prefix in environ.read().split(b"\0")
        except OSError:
            continue
        named = first.replace("\\", "/").endswith("/" + exe) or first == exe
        if named and ours:
            os.kill(int(pid), signal.SIGINT)


def empty(folder):
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)


def holds_the_update(folder):
    names = [n for n in os.listdir(UPDATE)]
    for name in names:
        with open(os.path.join(UPDATE, name), "rb") as a, open(os.path.join(folder, name), "rb") as b:
            if a.read() != b.read():
                return False
    return sorted(os.listdir(folder)) == sorted(names)


class VerupcopyUnderWineTest(unittest.TestCase):
    def setUp(self):
        self.e = unix_path(os.environ["UT_DRIVE_E_DIR"])
        self.f = unix_path(os.environ["UT_DRIVE_F_DIR"])
        empty(self.e)
        empty(self.f)

    def test_sticks_at_once_one_full_one_refused(self):
        holder = unix_path(os.environ["UT_FULL_MEDIUM_HOLDER"])
        k = unix_path(os.environ["UT_DRIVE_K_DIR"])
        os.rename(holder, k)  # the full medium goes into K:
        try:
            result = run(["--json", "--no-eject", "--update", windows_path(UPDATE),
                          "E:", "K:", "F:\\", "C:"])
        finally:
            os.rename(k, holder)
        self.assertEqual(result.returncode, 16, "the full stick's status\n" + result.stderr)
        results = [json.loads(line) for line in result.stdout.splitlines()]
        self.assertEqual([(r["target"], r["result"]) for r in results],
                         [("E:", "ok"), ("K:", "disk-full"), ("F:\\", "ok"), ("C:", "refused")],
                         result.stdout)
        self.assertIsNone(results[0]["eject"], "--no-eject")
        self.assertEqual(results[1]["code"], -6)
        self.assertTrue(holds_the_update(self.e))
        self.assertTrue(holds_the_update(self.f))
        # Through a pipe: plain lines, one per file and phase.
        self.assertIn("E: reading back verup.inf\n", result.stderr)
        self.assertIn("K: disk-full\n", result.stderr)
        self.assertNotIn("\x1b", result.stderr)

    def test_one_stick_line_and_list(self):
        result = run(["--update", windows_path(UPDATE), "E:"])
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.splitlines()
        self.assertEqual(len(lines), 1, result.stdout)
        self.assertTrue(lines[0].startswith("E: ok: Copying was completed."), lines[0])
        self.assertTrue(holds_the_update(self.e))
        listed = [line.split("\t")[0] for line in run(["--list"]).stdout.splitlines()]
        self.assertIn("E:\\", listed)
        self.assertIn("F:\\", listed)
        self.assertNotIn("C:\\", listed)

    def test_ctrl_c_stops_the_run_without_a_manifest(self):
        with tempfile.TemporaryDirectory() as update:
            with open(os.path.join(update, "BIG.BIN"), "wb") as big:
                big.truncate(160 << 20)
            with open(os.path.join(update, "verup.inf"), "wb") as manifest, \
                    open(os.path.join(UPDATE, "verup.inf"), "rb") as sample:
                manifest.write(sample.read())  # any manifest whose files are there
            names = [n for n in os.listdir(UPDATE) if n != "verup.inf"]
            for name in names:
                shutil.copy(os.path.join(UPDATE, name), update)
            os.replace(os.path.join(update, "BIG.BIN"), os.path.join(update, names[0]))
            # Wine itself rather than the emulator's script, which would take
            # the signal and hold the output back until the end.
            process = subprocess.Popen(["wine", VERUPCOPY, "--update", windows_path(update), "E:"],
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            for line in process.stderr:
                if line == "E: writing %s\n" % names[0]:
                    # Wine gives the console's Ctrl-C for SIGINT.
                    interrupt_the_program()
                    time.sleep(0.05)
                    interrupt_the_program()
                    break
            out, err = process.communicate(timeout=120)
        self.assertEqual(process.returncode, 130, err)
        self.assertTrue(out.startswith("E: stopped "), out)
        self.assertNotIn("verup.inf", os.listdir(self.e))


if __name__ == "__main__":
    needed = ("UT_DRIVE_E_DIR", "UT_DRIVE_F_DIR", "UT_DRIVE_K_DIR", "UT_FULL_MEDIUM_HOLDER")
    if not all(os.environ.get(name) for name in needed):
        print("verupcopy under Wine: needs the drives of scripts/window-drives.sh; skipped")
        sys.exit(77)
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[4:])
