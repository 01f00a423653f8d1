#!/usr/bin/env python3
"""Process all in the program itself, as the user has it, under a virtual display.

Makes the demo organisation once, then for each start of the program: copies the demo, starts
the program pinned to two cores, logs in as ADMIN on the first report group offered (RG1),
opens Activities > Process DTR and presses All Employees > Process as often as asked, answering
the question with Return. Each run is timed from the question closing to the next window
appearing ("Processing done!"), read from the display's own map and unmap events (no polling),
beside the processor time the program's main thread had in between (its schedstat). The same
is then done with Individual Employee > Process on the first employee: what the end message's
window and the timing themselves take.

Needs Xvfb (package xvfb) and the X test extension's library (package libxtst6); nothing
else. The positions clicked are those of the program's windows on a 1280x1024 display.

  bench/program_process_all.py [--program build-release/app/tallora] [--employees 2000]
                               [--starts 3] [--runs 10] [--cores 0,1]
"""
import argparse
import ctypes
import ctypes.util
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

MAP_NOTIFY, UNMAP_NOTIFY = 19, 18
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
PASSWORD = "bench-secret1"

X = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
XT = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
X.XOpenDisplay.restype = ctypes.c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XDefaultRootWindow.restype = ctypes.c_ulong
X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
X.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
X.XFlush.argtypes = [ctypes.c_void_p]
X.XPending.argtypes = [ctypes.c_void_p]
X.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
X.XStringToKeysym.restype = ctypes.c_ulong
X.XStringToKeysym.argtypes = [ctypes.c_char_p]
X.XKeysymToKeycode.restype = ctypes.c_ubyte
X.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
XT.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
XT.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
XT.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]


class Display:
    def __init__(self, name):
        self.d = X.XOpenDisplay(name.encode())
        if not self.d:
            raise RuntimeError("cannot open display " + name)
        X.XSelectInput(self.d, X.XDefaultRootWindow(self.d), SUBSTRUCTURE_NOTIFY_MASK)
        X.XSync(self.d, 0)
        self.event = (ctypes.c_long * 24)()

    def next_event(self):
        """The next top-level map or unmap: (type, window, time it was read)."""
        while True:
            X.XNextEvent(self.d, self.event)
            kind = ctypes.c_int.from_buffer(self.event).value
            if kind in (MAP_NOTIFY, UNMAP_NOTIFY):
                return kind, self.event[5], time.monotonic()   # the window: the sixth long

    def wait_map(self, timeout=None):
        end = None if timeout is None else time.monotonic() + timeout
        while True:
            if end is not None:
                while not X.XPending(self.d):
                    if time.monotonic() > end:
                        return None, None
                    time.sleep(0.01)
            kind, window, when = self.next_event()
            if kind == MAP_NOTIFY:
                return window, when

    def wait_unmap(self, window):
        while True:
            kind, w, when = self.next_event()
            if kind == UNMAP_NOTIFY and w == window:
                return when

    def drain(self):
        while X.XPending(self.d):
            X.XNextEvent(self.d, self.event)

    def key(self, name, shift=False):
        code = X.XKeysymToKeycode(self.d, X.XStringToKeysym(name.encode()))
        shift_code = X.XKeysymToKeycode(self.d, X.XStringToKeysym(b"Shift_L"))
        if shift:
            XT.XTestFakeKeyEvent(self.d, shift_code, 1, 0)
        XT.XTestFakeKeyEvent(self.d, code, 1, 0)
        XT.XTestFakeKeyEvent(self.d, code, 0, 0)
        if shift:
            XT.XTestFakeKeyEvent(self.d, shift_code, 0, 0)
        X.XFlush(self.d)

    def type(self, text):
        names = {"-": "minus", "_": "underscore", ".": "period"}
        for c in text:
            self.key(names.get(c, c.lower()), shift=c.isupper() or c == "_")
            time.sleep(0.02)

    def click(self, x, y):
        XT.XTestFakeMotionEvent(self.d, -1, x, y, 0)
        XT.XTestFakeButtonEvent(self.d, 1, 1, 0)
        XT.XTestFakeButtonEvent(self.d, 1, 0, 0)
        X.XFlush(self.d)


def cpu_seconds(pid):
    """The processor time the program's main thread has had."""
    with open("/proc/%d/schedstat" % pid) as f:
        return int(f.read().split()[0]) / 1e9


def timed_runs(dpy, pid, x, y, count):
    """Presses the button at (x, y) `count` times: each run's time and processor time."""
    walls, cpus = [], []
    for _ in range(count):
        dpy.drain()
        dpy.click(x, y)
        question, _ = dpy.wait_map(timeout=10)
        if question is None:
            raise RuntimeError("no question came after the click at %d,%d" % (x, y))
        time.sleep(0.3)
        dpy.drain()
        before = cpu_seconds(pid)
        dpy.key("Return")
        closed = dpy.wait_unmap(question)
        done, shown = dpy.wait_map()
        walls.append(shown - closed)
        cpus.append(cpu_seconds(pid) - before)
        time.sleep(0.3)
        dpy.drain()
        dpy.key("Return")
        dpy.wait_unmap(done)
        time.sleep(0.5)
    return walls, cpus


def figures(values):
    return "%.3f / %.3f / %.3f s" % (min(values), statistics.median(values), max(values))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", default="build-release/app/tallora")
    ap.add_argument("--employees", type=int, default=2000)
    ap.add_argument("--starts", type=int, default=3)
    ap.add_argument("--runs", type=int, default=10)
    ap.add_argument("--cores", default="0,1")
    ap.add_argument("--display", default=":97")
    ap.add_argument("--display-cores", default="", help="cores of the display server (default: any)")
    args = ap.parse_args()
    program = os.path.abspath(args.program)

    work = tempfile.mkdtemp(prefix="tallora-program-bench.")
    pin = ["taskset", "-c", args.display_cores] if args.display_cores else []
    xvfb = subprocess.Popen(pin + ["Xvfb", args.display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    app = None
    try:
        time.sleep(1)
        env = dict(os.environ, DISPLAY=args.display)
        env.pop("QT_QPA_PLATFORM", None)
        env["XDG_RUNTIME_DIR"] = work
        demo = os.path.join(work, "demo.db")
        subprocess.run([program, "--demo", "--demo-employees", str(args.employees), "--create-only", "--database", demo,
                        "--admin-password-stdin"], input=PASSWORD + "\n", text=True, env=env, check=True,
                       stdout=subprocess.DEVNULL)
        dpy = Display(args.display)
        walls, cpus, overhead = [], [], []
        for start in range(args.starts):
            copy = os.path.join(work, "run.db")
            for suffix in ("", "-wal", "-shm"):
                if os.path.exists(copy + suffix):
                    os.remove(copy + suffix)
            shutil.copy(demo, copy)
            dpy.drain()
            app = subprocess.Popen(["taskset", "-c", args.cores, program, "--database", copy], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            login, _ = dpy.wait_map(timeout=30)
            time.sleep(1)
            dpy.type("ADMIN")
            dpy.key("Tab")
            dpy.type(PASSWORD)
            dpy.key("Return")
            group, _ = dpy.wait_map(timeout=30)   # the report group to work on: the first, RG1
            time.sleep(1)
            dpy.key("Return")
            time.sleep(3)
            dpy.click(136, 8)        # Activities
            time.sleep(1)
            dpy.click(170, 75)       # Process DTR
            time.sleep(3)
            w, c = timed_runs(dpy, app.pid, 413, 153, args.runs)      # All Employees > Process
            walls += w
            cpus += c
            overhead += timed_runs(dpy, app.pid, 413, 253, 3)[0]      # Individual Employee > Process
            print("start %d: %s" % (start + 1, " ".join("%.3f" % v for v in w)), flush=True)
            app.terminate()
            app.wait()
            app = None
        print("process all, %d runs: %s (main thread's processor time %s); one employee, %d runs: %s"
              % (len(walls), figures(walls), figures(cpus), len(overhead), figures(overhead)))
    finally:
        if app:
            app.kill()
        xvfb.terminate()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
