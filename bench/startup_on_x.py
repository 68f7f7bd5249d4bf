#!/usr/bin/env python3
"""Start-up of the whole program on a real X display: from exec to the welcome page painted.

Each run starts the program as a fresh process on a virtual X screen with a window manager
(Xvfb and openbox, started here unless --display names one) and watches the screen through
Xlib until the welcome page is painted: the main window, whose title names the welcome page,
shows the orange of the guidebook cover along the middle row of its client area. Qt paints a
window into its backing store whole and puts it on the screen at once, so the cover being there
means the page is there. The program is then ended and the next run starts.

Printed per run: the time to the main window mapped and to the welcome page painted (ms since
just before exec). At the end: their medians, minimum and maximum.

    python3 bench/startup_on_x.py --program build/velmora-torva --runs 11 --cpus 2,3

--program given more than once compares builds: their runs alternate on the same display (one
run of each in turn), so a change in the machine's load falls on all of them alike, and each gets
its own medians.

    python3 bench/startup_on_x.py --program before/velmora-torva --program build/velmora-torva --runs 21

--cpus pins the program, the X server and the window manager to those cores (as on a 2-core
machine). The program finds its database beside itself, as in normal use; --database puts a copy
of the program beside the given database instead (a full-size one, made by the build's
make_fullsize_database, shows the database check at its real cost). Every run gets its own
settings store, so the main window starts from its default placement.

    build/make_fullsize_database /tmp/full.mdb 1
    python3 bench/startup_on_x.py --program build/velmora-torva --database /tmp/full.mdb --cpus 2,3
"""
import argparse
import ctypes
import ctypes.util
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

COVER = (244, 122, 32)  # the guidebook cover's orange on the welcome page
TITLE_PART = b"Bienvenido"
MIN_COVER_PIXELS = 40

# ---- the little of Xlib that is needed, through ctypes ----
xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
Window = ctypes.c_ulong
Atom = ctypes.c_ulong


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", Window), ("class_", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


IS_VIEWABLE = 2
ZPIXMAP = 2
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ignore_errors = ERROR_HANDLER(lambda display, event: 0)  # a window may go away between calls

xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDefaultRootWindow.restype = Window
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XInternAtom.restype = Atom
xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
xlib.XGetWindowProperty.argtypes = [ctypes.c_void_p, Window, Atom, ctypes.c_long, ctypes.c_long,
                                    ctypes.c_int, Atom, ctypes.POINTER(Atom),
                                    ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                    ctypes.POINTER(ctypes.c_ulong),
                                    ctypes.POINTER(ctypes.POINTER(ctypes.c_ubyte))]
xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(XWindowAttributes)]
xlib.XGetImage.restype = ctypes.POINTER(XImage)
xlib.XGetImage.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                           ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
xlib.XFree.argtypes = [ctypes.c_void_p]
xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
xlib.XSetErrorHandler.argtypes = [ERROR_HANDLER]


class Screen:
    def __init__(self, display_name):
        self.dpy = xlib.XOpenDisplay(display_name.encode())
        if not self.dpy:
            raise SystemExit(f"cannot open display {display_name}")
        xlib.XSetErrorHandler(_ignore_errors)
        self.root = xlib.XDefaultRootWindow(self.dpy)
        self.client_list = xlib.XInternAtom(self.dpy, b"_NET_CLIENT_LIST", 0)
        self.wm_name = xlib.XInternAtom(self.dpy, b"_NET_WM_NAME", 0)

    def close(self):
        xlib.XCloseDisplay(self.dpy)

    def _property(self, window, atom):
        actual_type, actual_format = Atom(), ctypes.c_int()
        count, after = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.POINTER(ctypes.c_ubyte)()
        if xlib.XGetWindowProperty(self.dpy, window, atom, 0, 4096, 0, 0, ctypes.byref(actual_type),
                                   ctypes.byref(actual_format), ctypes.byref(count),
                                   ctypes.byref(after), ctypes.byref(data)) != 0 or not data:
            return None, 0, 0
        return data, actual_format.value, count.value

    def clients(self):
        data, fmt, count = self._property(self.root, self.client_list)
        if not data:
            return []
        ids = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))  # format 32 comes as longs
        windows = [ids[i] for i in range(count)] if fmt == 32 else []
        xlib.XFree(data)
        return windows

    def title(self, window):
        data, fmt, count = self._property(window, self.wm_name)
        if not data:
            return b""
        text = ctypes.string_at(data, count)
        xlib.XFree(data)
        return text

    def viewable_size(self, window):
        attrs = XWindowAttributes()
        if not xlib.XGetWindowAttributes(self.dpy, window, ctypes.byref(attrs)):
            return None
        if attrs.map_state != IS_VIEWABLE:
            return None
        return attrs.width, attrs.height

    def cover_pixels_on_middle_row(self, window, width, height):
        image = xlib.XGetImage(self.dpy, window, 0, height // 2, width, 1, 0xFFFFFFFF, ZPIXMAP)
        if not image:
            return 0
        img = image.contents
        found = 0
        if img.bits_per_pixel == 32:
            row = ctypes.string_at(img.data, img.width * 4)
            for x in range(img.width):
                b, g, r = row[4 * x], row[4 * x + 1], row[4 * x + 2]
                if abs(r - COVER[0]) < 8 and abs(g - COVER[1]) < 8 and abs(b - COVER[2]) < 8:
                    found += 1
        xlib.XFree(img.data)
        xlib.XFree(image)
        return found


def one_run(screen, display, program, cpus, timeout_s):
    settings = tempfile.mkdtemp(prefix="velmora-start-")
    runtime_dir = os.path.join(settings, "run")
    os.mkdir(runtime_dir, 0o700)
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=settings,
               XDG_RUNTIME_DIR=runtime_dir)
    command = ([shutil.which("taskset"), "-c", cpus] if cpus else []) + [program]
    t0 = time.perf_counter()
    proc = subprocess.Popen(command, env=env, cwd=os.path.dirname(program),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    mapped = painted = None
    try:
        while painted is None and time.perf_counter() - t0 < timeout_s:
            if proc.poll() is not None:
                raise SystemExit(f"the program ended (code {proc.returncode}) before its welcome page")
            for window in screen.clients():
                if TITLE_PART not in screen.title(window):
                    continue
                size = screen.viewable_size(window)
                if not size:
                    continue
                if mapped is None:
                    mapped = time.perf_counter()
                if screen.cover_pixels_on_middle_row(window, *size) >= MIN_COVER_PIXELS:
                    painted = time.perf_counter()
                    break
            else:
                time.sleep(0.0005)
    finally:
        proc.send_signal(signal.SIGKILL)
        proc.wait()
        shutil.rmtree(settings, ignore_errors=True)
    if painted is None:
        raise SystemExit(f"no welcome page painted within {timeout_s} s")
    return (mapped - t0) * 1000, (painted - t0) * 1000


def start_desktop(cpus, size):
    number = 600 + os.getpid() % 300
    while os.path.exists(f"/tmp/.X11-unix/X{number}"):
        number += 1
    display = f":{number}"
    pin = [shutil.which("taskset"), "-c", cpus] if cpus else []
    xvfb = subprocess.Popen(pin + ["Xvfb", display, "-screen", "0", f"{size}x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.exists(f"/tmp/.X11-unix/X{number}"):
            break
        time.sleep(0.05)
    wm = subprocess.Popen(pin + ["openbox"], env=dict(os.environ, DISPLAY=display),
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    return display, [wm, xvfb]


def program_beside(program, database):
    """A copy of the program in a folder of its own beside a copy of the database."""
    folder = tempfile.mkdtemp(prefix="velmora-program-")
    shutil.copy2(program, folder)
    shutil.copy2(database, os.path.join(folder, "duvoz2iz.mdb"))
    content = os.path.join(os.path.dirname(program), "Content")
    if os.path.isdir(content):
        os.symlink(content, os.path.join(folder, "Content"))
    return folder, os.path.join(folder, os.path.basename(program))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", action="append",
                        help="the program to start (default build/velmora-torva); more than once to compare")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--cpus", default="", help="cores to pin to, e.g. 2,3")
    parser.add_argument("--display", default="", help="use this X display instead of starting one")
    parser.add_argument("--size", default="1280x900")
    parser.add_argument("--timeout", type=float, default=10.0)
    parser.add_argument("--database", default="", help="start on this database (a copy of the program goes beside it)")
    args = parser.parse_args()
    programs = [os.path.abspath(p) for p in (args.program or ["build/velmora-torva"])]
    for program in programs:
        if not os.access(program, os.X_OK):
            raise SystemExit(f"no program at {program}")
    folders = []
    if args.database:
        copies = []
        for program in programs:
            folder, copy = program_beside(program, args.database)
            folders.append(folder)
            copies.append(copy)
        names, programs = programs, copies
    else:
        names = programs

    started = []
    display = args.display
    if not display:
        display, started = start_desktop(args.cpus, args.size)
    screen = Screen(display)
    results = [[] for _ in programs]
    try:
        for program in programs:
            one_run(screen, display, program, args.cpus, args.timeout)  # files into the page cache
        for i in range(args.runs):
            for k, program in enumerate(programs):
                mapped, painted = one_run(screen, display, program, args.cpus, args.timeout)
                results[k].append((mapped, painted))
                which = f" {names[k]}" if len(programs) > 1 else ""
                print(f"run {i + 1:2d}: window mapped {mapped:7.1f} ms, welcome page painted {painted:7.1f} ms{which}")
                time.sleep(0.2)
    finally:
        screen.close()
        for p in started:
            p.terminate()
            p.wait()
        for folder in folders:
            shutil.rmtree(folder, ignore_errors=True)
    for k, name in enumerate(names):
        painted = [p for _, p in results[k]]
        mapped = [m for m, _ in results[k]]
        if len(programs) > 1:
            print(f"\n{name}:")
        else:
            print()
        print(f"exec to main window mapped:         median {statistics.median(mapped):7.1f} ms")
        print(f"exec to welcome page painted:       median {statistics.median(painted):7.1f} ms"
              f"  (min {min(painted):.1f}, max {max(painted):.1f}, {len(painted)} runs)")


if __name__ == "__main__":
    sys.exit(main())
