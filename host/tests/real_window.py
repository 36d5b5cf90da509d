#!/usr/bin/env python3
"""The program in a real window: Selection runs on an X server (Xvfb, the xcb
platform, no window manager) the way scripts/run.sh starts it on a display, and
is driven from outside with real X input (xdotool). What is on screen is read
from the X window tree (xwininfo, xprop) and from pictures of the screen
(ImageMagick's import), which stay under the output folder for people to look at.

    real_window.py --program build/bin/Selection --output build/test-output/real-window

Every wait has a limit; everything the test starts is ended by it. Exit status
0 when every case passes.
"""
import argparse
import ctypes
import os
import re
import shutil
import select
import signal
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import zlib

SCREEN_W, SCREEN_H = 1280, 1024
WAIT = 30.0  # the longest any one condition is waited for, in seconds
PROJECT_WRITER = None  # the program that writes a large project (--project-writer)


class Failure(Exception):
    pass


def check(cond, what):
    if not cond:
        raise Failure(what)


class Display:
    """An Xvfb server on a free display number (chosen by the server)."""

    def __init__(self, size=None):
        width, height = size or (SCREEN_W, SCREEN_H)
        read_fd, write_fd = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write_fd)
        number = b""
        deadline = time.monotonic() + WAIT
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([read_fd], [], [], 1.0)
            if ready:
                chunk = os.read(read_fd, 16)
                if not chunk:
                    break
                number += chunk
        os.close(read_fd)
        if not number.strip():
            self.close()
            raise Failure("Xvfb did not report a display")
        self.name = ":" + number.decode().strip()

    def close(self):
        stop(self.proc)


def stop(proc):
    if proc is None or proc.poll() is not None:
        return
    try:
        os.killpg(proc.pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait(timeout=5)


def wait_for(what, condition, timeout=WAIT, interval=0.1):
    """Polls condition() until it returns something true; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what} ({timeout:g} s; {machine_load()})")
        time.sleep(interval)


def machine_load():
    """How busy the machine was, for a failure that waited for it."""
    try:
        one, five, _ = os.getloadavg()
    except OSError:
        return "the machine's load unknown"
    return f"load {one:.1f} over the last minute, {five:.1f} over five, on {os.cpu_count()} processors"


class Window:
    def __init__(self, wid, name, x, y, w, h):
        self.id, self.name, self.x, self.y, self.w, self.h = wid, name, x, y, w, h

    def inside_screen(self):
        return self.x >= 0 and self.y >= 0 and self.x + self.w <= SCREEN_W and self.y + self.h <= SCREEN_H

    def contains(self, other):
        return (self.x <= other.x and self.y <= other.y and other.x + other.w <= self.x + self.w
                and other.y + other.h <= self.y + self.h)

    def __repr__(self):
        return f"{self.name!r} {self.w}x{self.h}+{self.x}+{self.y}"


class Picture:
    """A screen picture as RGB rows (read from a binary PPM)."""

    def __init__(self, data):
        m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
        check(m is not None and m.group(3) == b"255", "the screen picture could not be read")
        self.w, self.h = int(m.group(1)), int(m.group(2))
        self.pixels = data[m.end():]

    def write_png(self, path):
        rows = b"".join(b"\x00" + self.pixels[y * self.w * 3:(y + 1) * self.w * 3] for y in range(self.h))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))

    def colours(self, x0, y0, x1, y1):
        """The distinct colours inside a rectangle (clipped to the picture)."""
        found = set()
        for y in range(max(y0, 0), min(y1, self.h)):
            row = self.pixels[(y * self.w) * 3:((y + 1) * self.w) * 3]
            for x in range(max(x0, 0), min(x1, self.w)):
                found.add(row[x * 3:x * 3 + 3])
        return found


class Session:
    """One run of the program on the display, with its own program folder."""

    def __init__(self, display, folder, output, name, args, environment=None, window_manager=None,
                 program="Selection"):
        self.display, self.folder, self.output, self.name = display, folder, output, name
        # The window manager that runs on the display for this session (a
        # process), or None: the program's windows are then the root's children.
        self.wm = window_manager
        self.env = dict(os.environ)
        self.env.update({"DISPLAY": display.name, "QT_QPA_PLATFORM": "xcb", "HOME": os.path.join(folder, "home"),
                         "XDG_CONFIG_HOME": os.path.join(folder, "home", ".config"),
                         "XDG_RUNTIME_DIR": os.path.join(folder, "runtime")})
        for var in ("QT_QPA_PLATFORMTHEME", "WAYLAND_DISPLAY", "QT_QUICK_BACKEND", "SUITE_PROGRAM_FOLDER", "XDG_DOCUMENTS_DIR"):
            self.env.pop(var, None)
        # The desktop's opener: a stand-in that notes what it was given in
        # opened.txt; temporary files in the session's folder.
        opener_bin = os.path.join(folder, "desktop-bin")
        os.makedirs(opener_bin, exist_ok=True)
        with open(os.path.join(opener_bin, "xdg-open"), "w") as f:
            f.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + os.path.join(folder, "opened.txt") + "'\n")
        os.chmod(os.path.join(opener_bin, "xdg-open"), 0o755)
        os.makedirs(os.path.join(folder, "tmp"), exist_ok=True)
        self.env.update({"PATH": opener_bin + os.pathsep + self.env.get("PATH", ""), "TMPDIR": os.path.join(folder, "tmp")})
        self.env.update(environment or {})
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        os.makedirs(self.env["XDG_CONFIG_HOME"], exist_ok=True)
        # The desktop's documents folder, as the desktop names it; the documents
        # a person asks for go there.
        self.documents = os.path.join(self.env["HOME"], "Documents")
        os.makedirs(self.documents, exist_ok=True)
        user_dirs = os.path.join(self.env["XDG_CONFIG_HOME"], "user-dirs.dirs")
        if not os.path.exists(user_dirs):
            with open(user_dirs, "w") as f:
                f.write('XDG_DOCUMENTS_DIR="$HOME/Documents"\n')
        self.log = open(os.path.join(output, name + ".log"), "w")
        self.proc = subprocess.Popen([os.path.join(folder, program)] + args, cwd=folder, env=self.env,
                                     stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        self.shots = 0
        self.last_label = None

    def close(self):
        stop(self.proc)
        self.log.close()

    # -- the X side -------------------------------------------------------
    def x(self, *cmd, timeout=WAIT):
        """An X tool's output; a tool the X server keeps past the limit fails
        the case, saying which and how busy the machine was."""
        try:
            result = subprocess.run(list(cmd), env=self.env, capture_output=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"timed out waiting for {' '.join(cmd)} ({timeout:g} s; {machine_load()})") from None
        return result.stdout.decode("utf-8", "replace")

    def alive(self):
        return self.proc.poll() is None

    def windows(self):
        """The program's mapped top-level windows, bottom to top."""
        check(self.alive(), f"the program ended (status {self.proc.returncode})")
        visible = set(self.x("xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid)).split())
        if self.wm is not None:
            return self.managed_windows(visible)
        found = []
        # xwininfo lists the root's children from the top of the stack down.
        for line in reversed(self.x("xwininfo", "-root", "-children").splitlines()):
            m = re.match(r'\s+(0x[0-9a-f]+) (?:"((?:[^"\\]|\\.)*)"|\(has no name\)).*?\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s', line)
            if m and str(int(m.group(1), 16)) in visible:
                found.append(Window(m.group(1), m.group(2) or "", int(m.group(5)), int(m.group(6)),
                                    int(m.group(3)), int(m.group(4))))
        return found

    def managed_windows(self, visible):
        """With a window manager, each window lies in a frame of its own (a
        child of the root) or, for a pop-up, on the root itself: the root's
        children in stacking order, each standing for the first of the
        program's windows inside it, with that window's place on the screen."""
        line_re = re.compile(r'(\s+)(0x[0-9a-f]+) (?:"((?:[^"\\]|\\.)*)"|\(has no name\)).*?\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)'
                             r'\s+\+(-?\d+)\+(-?\d+)')
        stack, depth = [], None
        for line in self.x("xwininfo", "-root", "-tree").splitlines():
            m = line_re.match(line)
            if not m:
                continue
            indent = len(m.group(1))
            depth = indent if depth is None else min(depth, indent)
            if indent == depth:
                stack.append(None)
            if stack and stack[-1] is None and str(int(m.group(2), 16)) in visible:
                stack[-1] = Window(m.group(2), m.group(3) or "", int(m.group(8)), int(m.group(9)), int(m.group(4)),
                                   int(m.group(5)))
        # xwininfo lists the root's children from the top of the stack down.
        return [w for w in reversed(stack) if w is not None]

    def window_named(self, pattern):
        for w in self.windows():
            if re.search(pattern, w.name):
                return w
        return None

    def top(self):
        windows = [w for w in self.windows() if w.w > 1 and w.h > 1]
        return windows[-1] if windows else None

    def motif_hints(self, window):
        """(functions, decorations) of the window's _MOTIF_WM_HINTS, None without them."""
        out = self.x("xprop", "-id", window.id, "_MOTIF_WM_HINTS")
        values = [int(v, 16) if v.startswith("0x") else int(v) for v in re.findall(r"(0x[0-9a-f]+|\d+)", out.split("=")[-1])]
        if "=" not in out or len(values) < 3:
            return None
        return values[1], values[2]

    def boxes(self, main):
        """The program's windows other than the main window and its tips."""
        return [w for w in self.windows() if w.id != main.id and w.w > 1 and w.h > 1
                and "_NET_WM_WINDOW_TYPE_UTILITY" not in self.window_type(w)]

    def is_popup(self, window):
        """A pop-up (a menu, a completion list): a window the window manager
        never handles, which goes by itself when its owner closes."""
        return "Override Redirect State: yes" in self.x("xwininfo", "-id", window.id)

    def window_type(self, window):
        return self.x("xprop", "-id", window.id, "_NET_WM_WINDOW_TYPE")

    def picture(self, label):
        """Takes a picture of the screen: kept as PNG, returned for reading."""
        if label != self.last_label:
            self.shots += 1
            self.last_label = label
        png = os.path.join(self.output, f"{self.name}-{self.shots:02d}-{label}.png")
        data = subprocess.run(["import", "-display", self.display.name, "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                              capture_output=True, timeout=30).stdout
        picture = Picture(data)
        picture.write_png(png)
        return picture

    def key(self, *keys):
        self.x("xdotool", "key", "--delay", "40", *keys)

    def click(self, x, y):
        self.x("xdotool", "mousemove", str(x), str(y))
        self.x("xdotool", "click", "1")

    def focus(self, window):
        """Waits until the keyboard goes to the window, as the program gives it
        (a person types into what the program activated)."""
        wanted = str(int(window.id, 16))
        wait_for(f"the keyboard focus on {window}", lambda: self.x("xdotool", "getwindowfocus").strip() == wanted)

    def cpu_ticks(self, pid=None):
        with open(f"/proc/{pid or self.proc.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime + stime


# ---------------------------------------------------------------------------
# What a person sees


def is_dialog_frame(session, window, what):
    """A dialog or box: inside the screen, with no minimise or maximise button."""
    check(window.inside_screen(), f"{what} lies outside the screen: {window}")
    hints = session.motif_hints(window)
    check(hints is not None, f"{what} has no window-manager hints")
    functions, decorations = hints
    # Functions: 8 minimise, 16 maximise; decorations: 32 minimise, 64 maximise (1 = all of them).
    check(not (functions & 1) and not (functions & (8 | 16)), f"{what} may be minimised or maximised: {hints}")
    check(not (decorations & 1) and not (decorations & (32 | 64)), f"{what} shows minimise or maximise buttons: {hints}")


def drawn(picture, x0, y0, x1, y1, least=3):
    """True when the rectangle shows something (not one flat colour)."""
    return len(picture.colours(x0, y0, x1, y1)) >= least


def nav_rects(main):
    """The navigation column's buttons, MAIN and HELP of the main window (the
    main window's own layout: left column from 140 pixels down, 30 high, 5 apart;
    MAIN and HELP 50 pixels above the bottom)."""
    width = main.w
    left = main.x + int(width * 0.2 * 0.1)
    nav_w = int(width * 0.2 * 0.8)
    rects = []
    top = main.y + 140
    for _ in range(8):
        rects.append((left, top, left + nav_w, top + 30))
        top += 35
    bottom_top = main.y + main.h - 50
    main_button = (left, bottom_top, left + 150, main.y + main.h - 10)
    help_button = (left + 170, bottom_top, left + 290, main.y + main.h - 10)
    return rects, main_button, help_button


def answer_version_dialog(s):
    """The shipped DefaultVersion.txt asks for the database version first."""
    dialog = wait_for("the version dialog", lambda: s.top())
    s.picture("version-dialog")
    check(dialog.inside_screen(), f"the version dialog lies outside the screen: {dialog}")
    is_dialog_frame(s, dialog, "the version dialog")
    # No main window is on screen yet: the dialog is centred on the screen.
    cx, cy = dialog.x + dialog.w // 2, dialog.y + dialog.h // 2
    check(abs(cx - SCREEN_W // 2) <= 2 and abs(cy - SCREEN_H // 2) <= 2,
          f"the version dialog is not centred on the screen: {dialog}")
    s.focus(dialog)
    s.key("Return")
    wait_for("the version dialog to close", lambda: all(w.id != dialog.id for w in s.windows()))


def main_window(s, title=r"VRF selection software"):
    return wait_for("the main window", lambda: next((w for w in s.windows() if re.search(title, w.name)
                                                      and w.w > 300), None))


def case_start_up(s):
    answer_version_dialog(s)
    main = wait_for("the demo project's name in the title", lambda: s.window_named(r"\[Demo office\]"))
    # The project's path in the title, as a person writes it here (the title
    # may take the name a moment before the path).
    demo = os.path.join(s.folder, "Projects", "Demo.vrf")
    main = wait_for(f"the path {demo} in the title",
                    lambda: next((w for w in s.windows() if f"[{demo}]" in w.name and "[Demo office]" in w.name), None))
    check(main.inside_screen(), f"the main window lies outside the screen: {main}")
    # It shows maximised: the whole screen, without a window manager as with one.
    check((main.x, main.y, main.w, main.h) == (0, 0, SCREEN_W, SCREEN_H), f"the main window is not maximised: {main}")
    # The buttons are drawn once the project is open.
    rects, main_button, help_button = nav_rects(main)

    def column_drawn():
        p = s.picture("main-window")
        return p if all(drawn(p, *r) for r in rects + [main_button, help_button]) else None

    wait_for("the eight page buttons, MAIN and HELP", column_drawn, interval=0.5)
    return main


def find_edit(picture, x0, y0, x1, y1):
    """The middle of the first edit field (a white run between borders, 60 to
    250 pixels long) from the top of the rectangle."""
    white = b"\xff\xff\xff"
    for y in range(y0, y1, 2):
        run, start = 0, x0
        for x in range(x0, x1):
            if pixel(picture, x, y) == white:
                if run == 0:
                    start = x
                run += 1
                continue
            if 60 <= run <= 250 and start > x0:
                return start + run // 2, y + 6
            run = 0
    return None


def case_range_hint(s):
    """A click into a design-condition edit shows its range hint beside it: a
    frameless tool window that leaves the keyboard with the main window."""
    main = case_start_up(s)
    picture = s.picture("before-hint")
    edit = find_edit(picture, main.x + main.w // 2, main.y, main.x + main.w, main.y + main.h // 2)
    check(edit is not None, "no edit field of the design conditions was found")
    before = {w.id for w in s.windows()}
    s.click(*edit)
    tip = wait_for("the range hint", lambda: next((w for w in s.windows() if w.id not in before and w.w > 1), None))
    s.picture("range-hint")
    check(tip.inside_screen(), f"the range hint lies outside the screen: {tip}")
    hints = s.motif_hints(tip)
    check(hints is not None and hints[1] == 0, f"the range hint has a frame: {hints}")
    check("_NET_WM_WINDOW_TYPE_UTILITY" in s.window_type(tip) or "TOOLTIP" in s.window_type(tip),
          f"the range hint is no tool window: {s.window_type(tip)}")
    s.focus(main)  # the keyboard stays with the main window (its edit)
    # The hint goes with the focus: a click into the project's name field.
    name = find_edit(picture, main.x + 180, main.y, main.x + main.w * 3 // 5, main.y + main.h // 2)
    check(name is not None, "no edit field of the project information was found")
    s.click(*name)
    wait_for("the range hint to go when its edit loses the focus", lambda: all(w.id != tip.id for w in s.windows()))
    s.picture("range-hint-gone")


def is_orange(picture, x, y):
    """The orange of a pressed palette picture's frame (RGB 249, 177, 25)."""
    if not (0 <= x < picture.w and 0 <= y < picture.h):
        return False
    i = (y * picture.w + x) * 3
    r, g, b = picture.pixels[i], picture.pixels[i + 1], picture.pixels[i + 2]
    return abs(r - 249) <= 12 and abs(g - 177) <= 12 and abs(b - 25) <= 12


def pixel(picture, x, y):
    i = (y * picture.w + x) * 3
    return picture.pixels[i:i + 3]


def start_window_rect(picture, main):
    """The start window: its background picture over the main window's white,
    from the main window's top-left corner (found by where the white begins)."""
    white = b"\xff\xff\xff"
    x0, y0 = main.x + 5, main.y + 5
    right = next((x for x in range(x0, main.x + main.w) if pixel(picture, x, y0) == white), main.x + main.w)
    bottom = next((y for y in range(y0, main.y + main.h) if pixel(picture, x0, y) == white), main.y + main.h)
    return main.x, main.y, right, bottom


def start_window_buttons(picture, main):
    """MAIN, OPTIONS and HELP of the start window: 50 pixels above its bottom."""
    left, _, _, bottom = start_window_rect(picture, main)
    return (left + 20 + 75, bottom - 30), (left + 190 + 65, bottom - 30), (left + 340 + 50, bottom - 30)


def open_menu_command(s, main, button, downs, label):
    """Clicks a start-window button, takes the menu's picture, picks an item by
    the keyboard and returns the window the command opens."""
    before = {w.id for w in s.windows()}
    s.click(*button)
    menu = wait_for(f"the {label} menu", lambda: next((w for w in s.windows() if w.id not in before), None))
    check(menu.inside_screen(), f"the {label} menu lies outside the screen: {menu}")
    s.picture(label + "-menu")
    s.key(*(["Down"] * downs), "Return")
    dialog = wait_for(f"the dialog of the {label} menu",
                      lambda: next((w for w in s.windows() if w.id not in before and w.id != menu.id and w.w > 1), None))
    s.picture(label + "-dialog")
    is_dialog_frame(s, dialog, f"the dialog of the {label} menu ({dialog.name})")
    check(s.windows()[-1].id == dialog.id, f"the dialog of the {label} menu is not on top")
    s.focus(dialog)
    s.key("Escape")
    wait_for(f"the dialog of the {label} menu to close", lambda: all(w.id != dialog.id for w in s.windows()))


def case_start_window_menus(s):
    answer_version_dialog(s)
    main = main_window(s)
    picture = wait_for("the start window", lambda: (lambda p: p if drawn(p, main.x, main.y, main.x + main.w,
                                                                           main.y + main.h, least=50) else None)(
        s.picture("start-window")), interval=0.5)
    b_main, b_options, b_help = start_window_buttons(picture, main)
    open_menu_command(s, main, b_main, 5, "main")        # Save Auto
    open_menu_command(s, main, b_main, 2, "main-open")   # Open: Qt's file dialog
    open_menu_command(s, main, b_options, 1, "options")  # Unit
    open_menu_command(s, main, b_help, 3, "help")        # Software Version


def start_window_shown(s, main, label):
    """Waits for the start window over the main window; returns its picture."""
    return wait_for("the start window", lambda: (lambda p: p if drawn(p, main.x, main.y, main.x + main.w,
                                                                        main.y + main.h, least=50) else None)(
        s.picture(label)), interval=0.5)


def case_start_window_new(s):
    """MAIN > New project of the start window: the start window goes and the
    main window shows the project page with its navigation column."""
    answer_version_dialog(s)
    main = main_window(s)
    picture = start_window_shown(s, main, "start-window")
    left, top, right, bottom = start_window_rect(picture, main)
    b_main, _, _ = start_window_buttons(picture, main)
    before = {w.id for w in s.windows()}
    s.click(*b_main)
    menu = wait_for("the main menu", lambda: next((w for w in s.windows() if w.id not in before), None))
    s.key("Down", "Return")
    wait_for("the menu to close", lambda: all(w.id != menu.id for w in s.windows()))
    rects, main_button, help_button = nav_rects(main)

    def page_shown():
        p = s.picture("new-from-start-window")
        # The start window's picture is gone from where it stood.
        gone = same_share(picture, p, (left, top, right, bottom)) < 0.5
        return p if gone and all(drawn(p, *r) for r in rects + [main_button, help_button]) else None

    wait_for("the project page with the navigation column instead of the start window", page_shown, interval=0.5)


def region_changed(before, after, rect):
    """True when a rectangle of two pictures differs (a text was redrawn)."""
    x0, y0, x1, y1 = rect
    return any(pixel(before, x, y) != pixel(after, x, y) for y in range(y0, y1) for x in range(x0, x1))


def open_file_dialog(s, main, button, label):
    """Opens the start window's MAIN > Open file dialog; returns its window and picture."""
    before = {w.id for w in s.windows()}
    s.click(*button)
    menu = wait_for("the main menu", lambda: next((w for w in s.windows() if w.id not in before), None))
    s.key("Down", "Down", "Return")
    dialog = wait_for("the file dialog", lambda: next((w for w in s.windows() if w.id not in before
                                                       and w.id != menu.id and w.w > 1), None))
    s.focus(dialog)
    picture = s.picture(label)
    is_dialog_frame(s, dialog, "the file dialog")
    return dialog, picture


def close(s, window):
    s.focus(window)
    s.key("Escape")
    wait_for(f"{window} to close", lambda: all(w.id != window.id for w in s.windows()))


def case_german(s):
    """OPTIONS > Language > German: the title, the start window's buttons and
    Qt's file dialog follow the language."""
    answer_version_dialog(s)
    main = main_window(s)
    english = wait_for("the start window", lambda: (lambda p: p if drawn(p, main.x, main.y, main.x + main.w,
                                                                           main.y + main.h, least=50) else None)(
        s.picture("english")), interval=0.5)
    b_main, b_options, b_help = start_window_buttons(english, main)
    dialog, english_dialog = open_file_dialog(s, main, b_main, "english-file-dialog")
    close(s, dialog)
    pick_language(s, b_options, 2, "language-dialog")
    german_main = wait_for("a German title", lambda: next((w for w in s.windows() if w.id == main.id
                                                           and w.name != main.name), None))
    check(re.search(r"[A-Za-zÄÖÜäöüß]", german_main.name), f"the German title is {german_main.name!r}")
    german = s.picture("german")
    for button, name in ((b_main, "MAIN"), (b_options, "OPTIONS"), (b_help, "HELP")):
        x, y = button
        check(region_changed(english, german, (x - 60, y - 12, x + 60, y + 12)),
              f"the start window's {name} button kept its English text")
    dialog, german_dialog = open_file_dialog(s, main, b_main, "german-file-dialog")
    # Qt's own labels ("Look in:", "File name:") along the dialog's left edge.
    check(region_changed(english_dialog, german_dialog, (dialog.x, dialog.y, dialog.x + 90, dialog.y + dialog.h)),
          "the file dialog kept its English texts")
    close(s, dialog)




def same_share(before, after, rect):
    """The share of pixels of a rectangle that two pictures have alike."""
    x0, y0, x1, y1 = rect
    total = same = 0
    for y in range(y0, y1, 2):
        for x in range(x0, x1, 2):
            total += 1
            same += pixel(before, x, y) == pixel(after, x, y)
    return same / max(total, 1)


def marked_button(picture, rects):
    """The navigation button that carries the current page's orange arrow
    (RGB 242, 140, 28), or None."""
    def arrow_pixels(rect):
        x0, y0, x1, y1 = rect
        n = 0
        for y in range(max(y0, 0), min(y1, picture.h)):
            for x in range(max(x0, 0), min(x1, picture.w)):
                i = (y * picture.w + x) * 3
                r, g, b = picture.pixels[i], picture.pixels[i + 1], picture.pixels[i + 2]
                n += abs(r - 242) <= 16 and abs(g - 140) <= 16 and abs(b - 28) <= 16
        return n

    counts = [arrow_pixels(rect) for rect in rects]
    best = max(range(len(rects)), key=lambda i: counts[i])
    return best if counts[best] >= 10 else None


def case_pages(s):
    """Each page button shows its page (INDOOR UNITS and OUTDOOR UNITS the
    piping page), or leaves the page as it is while its step is locked (the
    demo just opened has done no step beyond the piping); the navigation
    column stays on screen."""
    main = case_start_up(s)
    rects, main_button, help_button = nav_rects(main)
    column = (rects[0][0], rects[0][1], rects[-1][2], rects[-1][3])
    reference = s.picture("column")
    names = ["project", "piping", "indoor", "outdoor", "calculation", "controller", "wiring", "result"]
    marks = [0, 1, 1, 1, 1, 1, 1, 1]
    for rect, name, mark in zip(rects, names, marks):
        s.click(*centre(rect))

        def page_shown():
            boxes = [w for w in s.windows() if w.id != main.id and w.w > 1 and w.h > 1]
            if boxes:
                return ("box", boxes)
            p = s.picture("page-" + name)
            if same_share(reference, p, column) >= 0.7 and marked_button(p, rects) == mark:
                return ("page", p)
            return None

        kind, value = wait_for(f"the {name} page with the navigation column", page_shown, interval=0.5)
        if kind == "box":
            # The page asks first (a locked step): a box a person answers.
            for box in value:
                is_dialog_frame(s, box, f"the box of the {name} page")
            s.picture("page-" + name + "-box")
            s.focus(value[-1])
            s.key("Escape")
            wait_for("the box to close", lambda: all(w.id != value[-1].id for w in s.windows()))
            p = s.picture("page-" + name)
            check(same_share(reference, p, column) >= 0.7, f"the navigation column is covered after {name}")


def case_piping(s):
    """PIPING DRAWING on the demo project: the page shows the palette strip and
    the first system's tree in the editor; the navigation column stays
    uncovered; the system manager, the palette and the zoom controls stay
    inside the page. A press on a palette picture frames it in orange while the
    button is held; the release over it drops nothing."""
    main = case_start_up(s)
    rects, main_button, help_button = nav_rects(main)
    column = (rects[0][0], rects[0][1], rects[-1][2], rects[-1][3])
    reference = s.picture("column")
    s.click(*centre(rects[1]))
    page_left = rects[0][2] + 10
    tree = (page_left + 40, main.y + 110, main.x + main.w * 2 // 3, main.y + 420)

    last = [None]

    def tree_shown():
        p = s.picture("piping")
        # The tree's symbols and labels: many colours in the editor's upper part,
        # drawn to the end (the same in two pictures one after the other), so
        # that a later picture is compared with the whole tree.
        shown = len(p.colours(*tree)) >= 8 and same_share(reference, p, column) >= 0.7
        settled = shown and last[0] is not None and same_share(last[0], p, tree) == 1.0
        last[0] = p if shown else None
        return p if settled else None

    p = wait_for("the piping page with the demo tree", tree_shown, interval=0.5)
    check(not [w for w in s.windows() if w.id != main.id and w.w > 1 and w.h > 1 and not main.contains(w)],
          "a window of the piping page lies outside the main window")
    check(drawn(p, page_left, main.y, page_left + 500, main.y + 60), "the palette strip shows no picture")
    # The zoom controls and the catalogue choice: top right of the page, inside the main window.
    check(drawn(p, main.x + main.w - 130, main.y + 2, main.x + main.w - 10, main.y + 50),
          "the zoom controls and the catalogue choice are not drawn")
    # The navigation column is not covered (its labels are where they were).
    check(same_share(reference, p, column) >= 0.9, "the navigation column is covered on the piping page")
    # The page's lower part: the bottom buttons MAIN and HELP stay uncovered.
    check(same_share(reference, p, main_button) >= 0.9, "MAIN is covered on the piping page")
    # A press on the first palette picture (the branch joint) frames it in
    # orange while the button is held; the release over it drops nothing.
    joint = (page_left + 28, main.y + 30)
    around = (joint[0] - 40, joint[1] - 35, joint[0] + 40, joint[1] + 35)

    def orange(picture):
        return sum(1 for y in range(around[1], around[3]) for x in range(around[0], around[2])
                   if is_orange(picture, x, y))

    check(orange(p) == 0, "the palette picture is framed before it is pressed")
    s.x("xdotool", "mousemove", str(joint[0]), str(joint[1]))
    s.x("xdotool", "mousedown", "1")
    try:
        held = wait_for("the orange frame of the pressed palette picture",
                        lambda: (lambda q: q if orange(q) >= 150 else None)(s.picture("palette-pressed")), interval=0.3)
    finally:
        s.x("xdotool", "mouseup", "1")
    # The frame runs round the picture: orange on each of its four sides.
    xs = [x for y in range(around[1], around[3]) for x in range(around[0], around[2]) if is_orange(held, x, y)]
    ys = [y for y in range(around[1], around[3]) for x in range(around[0], around[2]) if is_orange(held, x, y)]
    check(max(xs) - min(xs) >= 40 and max(ys) - min(ys) >= 40, "the orange frame does not go round the picture")
    released = s.picture("palette-released")
    check(same_share(p, released, tree) >= 0.95, "a press and release on the palette changed the tree")
    check(not [w for w in s.boxes(main) if w.h > 40], "a press and release on the palette opened a window")


def case_piping_edit(s):
    """A person edits the demo's first system on the piping page with real X
    input: the branch joint picture of the palette dragged onto IDU3 and the
    question answered, then IDU3's place right-clicked (the symbol menu) and
    closed, then the Delete key on the new joint answered with Cancel."""
    main = case_start_up(s)
    rects, _, _ = nav_rects(main)
    s.click(*centre(rects[1]))
    page_left = rects[0][2] + 10
    tree = (page_left + 40, main.y + 110, main.x + main.w * 2 // 3, main.y + 420)
    before = wait_for("the piping page with the demo tree",
                      lambda: (lambda p: p if len(p.colours(*tree)) >= 8 else None)(s.picture("edit-start")),
                      interval=0.5)
    # The first palette picture (the branch joint) and IDU3, the demo tree's
    # upper right unit, where the page lays them out at zoom 1.
    joint = (page_left + 28, main.y + 30)
    idu3 = (page_left + 537, main.y + 207)
    known = {w.id for w in s.windows()}
    s.x("xdotool", "mousemove", str(joint[0]), str(joint[1]))
    s.x("xdotool", "mousedown", "1")
    for k in range(1, 11):
        s.x("xdotool", "mousemove", str(joint[0] + (idu3[0] - joint[0]) * k // 10),
            str(joint[1] + (idu3[1] - joint[1]) * k // 10))
    s.picture("edit-dragging")
    s.x("xdotool", "mouseup", "1")
    # (the picture's tip, a small window, may show too)
    box = wait_for("the question of the drop",
                   lambda: next((w for w in s.windows() if w.id not in known and w.h > 40), None))
    s.picture("edit-question")
    s.focus(box)
    s.key("Return")
    wait_for("the question to close", lambda: all(w.id != box.id for w in s.windows()))

    def changed():
        p = s.picture("edit-joint")
        return p if not same_share(before, p, (idu3[0] - 40, idu3[1] - 20, idu3[0] + 40, idu3[1] + 20)) >= 0.95 \
            else None

    wait_for("the joint in IDU3's place", changed, interval=0.5)
    # The Delete key on the new joint asks how to delete it; Escape cancels.
    known = {w.id for w in s.windows()}
    s.click(*idu3)
    s.key("Delete")
    ask = wait_for("the delete-choice dialog",
                   lambda: next((w for w in s.windows() if w.id not in known and w.h > 40), None))
    s.picture("edit-delete-choice")
    check(ask.inside_screen(), f"the delete-choice dialog lies outside the screen: {ask}")
    s.focus(ask)
    s.key("Escape")
    wait_for("the dialog to close", lambda: all(w.id != ask.id for w in s.windows()))
    s.picture("edit-end")


def case_piping_delete(s):
    """Demo, piping page: a right click on IDU1, Delete in its menu, Delete in
    the question how: IDU1's place shows an empty outlet."""
    main = case_start_up(s)
    rects, _, _ = nav_rects(main)
    s.click(*centre(rects[1]))
    page_left = rects[0][2] + 10
    tree = (page_left + 40, main.y + 110, main.x + main.w * 2 // 3, main.y + 420)
    wait_for("the piping page with the demo tree",
             lambda: (lambda p: p if len(p.colours(*tree)) >= 8 else None)(s.picture("delete-start")), interval=0.5)
    idu1 = (page_left + 372, main.y + 371)
    around = (idu1[0] - 30, idu1[1] - 12, idu1[0] + 30, idu1[1] + 12)
    before = s.picture("delete-before")
    known = {w.id for w in s.windows()}
    s.x("xdotool", "mousemove", str(idu1[0]), str(idu1[1]))
    s.x("xdotool", "click", "3")
    menu = wait_for("the symbol menu", lambda: next((w for w in s.windows() if w.id not in known and w.h > 40), None))
    s.picture("delete-menu")
    # Copy, Delete, Edit: Delete is the second item.
    s.click(menu.x + 30, menu.y + 30)
    ask = wait_for("the question how to delete", lambda: window_titled(s, r"Delete", known | {menu.id}))
    s.picture("delete-question")
    s.click(ask.x + 69, ask.y + 31)  # Delete
    wait_for("the question to close", lambda: all(w.id != ask.id for w in s.windows()))
    wait_for("IDU1's place emptied", lambda: not same_share(before, s.picture("deleted"), around) >= 0.9 or None,
             interval=0.5)


def case_walk(s):
    """A person walks the demo project from the piping page to the results:
    NEXT on each page, the notices of the piping check answered, and each
    step's button in the column marked current (its orange arrow) when its
    page shows."""
    main = case_start_up(s)
    demo_tree(s, main)
    for step, label in ((5, "controller"), (6, "wiring"), (7, "results")):
        next_to_step(s, main, step, label)


def case_print_preview(s):
    """On the results page a person presses Print: the print preview opens on
    the screen and shows the results as pages; Escape closes it and the main
    window stays."""
    case_walk(s)
    main = main_window(s)
    before = {w.id for w in s.windows()}
    # Print: the rightmost button along the page's bottom edge.
    s.click(main.x + main.w - 45, main.y + main.h - 70)

    def preview():
        return next((w for w in s.windows() if w.id not in before and w.w > 200 and w.h > 200), None)

    box = wait_for("the print preview", preview, timeout=60, interval=0.5)
    check(box.inside_screen(), f"the print preview lies outside the screen: {box}")
    # Its title names the document, not the file the page is kept in.
    check("/" not in box.name and "\\" not in box.name and "result.htm" not in box.name,
          f"the print preview's title names a file: {box.name!r}")
    print(f"real-window: the print preview's title: {box.name!r}")
    # A page of the results: dark text on a white sheet somewhere in the preview.
    inner = (box.x + box.w // 8, box.y + box.h // 6, box.x + box.w * 7 // 8, box.y + box.h * 5 // 6)
    wait_for("pages in the print preview", lambda: len(s.picture("print-preview").colours(*inner)) >= 8 or None,
             interval=0.5)
    s.focus(box)
    s.key("Escape")
    wait_for("the print preview to close", lambda: all(w.id != box.id for w in s.windows()))
    check(main_window(s) is not None, "the main window is gone after the print preview")
    s.picture("print-preview-closed")


def case_word_report(s):
    """On the results page a person presses Report: the options dialog is
    answered with its default (every section), the report is written and handed
    to the desktop's opener (here a stand-in that keeps what it was given), and
    the document is looked at as LibreOffice prints it."""
    case_walk(s)
    main = main_window(s)
    before = {w.id for w in s.windows()}
    # Report: the second button from the right along the page's bottom edge.
    s.click(main.x + main.w - 130, main.y + main.h - 70)
    opened = os.path.join(s.folder, "opened.txt")

    def written():
        for w in s.windows():
            if w.id in before or w.w <= 1 or w.h <= 1:
                continue
            if w.name == "Report" or re.fullmatch(r"VRF selection software V[\d.]+", w.name):
                s.picture("word-" + ("options" if w.name == "Report" else "notice"))
                s.focus(w)
                s.key("Return")
                wait_for("the box to close", lambda: all(x.id != w.id for x in s.windows()))
                return None
        if os.path.exists(opened):
            with open(opened) as f:
                text = f.read()
            if text.endswith("\n"):
                return text.strip()
        return None

    document = wait_for("the report handed to the opener", written, timeout=120, interval=0.5)
    check(document.endswith(".docx") and os.path.exists(document), f"the opener got {document!r}")
    s.picture("word-after")
    keep_and_read(s, document, "word-report")


def keep_and_read(s, document, stem, last_page=None):
    """Keeps a written document under the output folder (as stem + its
    extension) and, where LibreOffice is installed, has it read the document
    headless: converted to PDF, its pages (up to last_page) rendered as
    pictures "stem-page-NN.png" for people to look at."""
    kept = os.path.join(s.output, stem + os.path.splitext(document)[1])
    shutil.copyfile(document, kept)
    if shutil.which("soffice"):
        pdf_folder = os.path.join(s.folder, "pdf")
        subprocess.run(["soffice", "-env:UserInstallation=file://" + os.path.join(s.folder, "soffice-profile"),
                        "--headless", "--convert-to", "pdf", "--outdir", pdf_folder, kept],
                       capture_output=True, timeout=180)
        pdf = os.path.join(pdf_folder, stem + ".pdf")
        check(os.path.exists(pdf), f"LibreOffice does not read {document}")
        if shutil.which("pdftoppm"):
            pages = ["-l", str(last_page)] if last_page else []
            subprocess.run(["pdftoppm", "-r", "40", *pages, "-png", pdf, os.path.join(s.output, stem + "-page")],
                           capture_output=True, timeout=120)


def centre(rect):
    return (rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2


# ---------------------------------------------------------------------------
# Typing, boxes over dialogs, activation and documents no program opens


def start_demo(s):
    """The demo project up: the version dialog answered with its default and
    the main window showing the project with its page buttons drawn; with or
    without a window manager (which frames the windows, so that they do not
    lie where the program put them)."""
    if s.wm is None:
        return case_start_up(s)
    dialog = wait_for("the version dialog", lambda: s.top())
    s.focus(dialog)
    s.key("Return")
    wait_for("the version dialog to close", lambda: all(w.id != dialog.id for w in s.windows()))
    main = wait_for("the demo project's name in the title", lambda: s.window_named(r"\[Demo office\]"))
    rects, main_button, help_button = nav_rects(main)
    wait_for("the eight page buttons, MAIN and HELP",
             lambda: all(drawn(s.picture("main-window"), *r) for r in rects + [main_button, help_button]),
             interval=0.5)
    return main


def red_pixels(picture, x0, y0, x1, y1):
    """The pixels of an edit's text drawn in red (an out-of-range value)."""
    return sum(1 for c in picture.colours(x0, y0, x1, y1) if c[0] > 180 and c[1] < 90 and c[2] < 90)


def case_typing(s):
    """Project page: the indoor dry bulb emptied and "2", "6" typed key by key:
    the field shows what was typed while the page takes each key, and 26.0
    (in black, within the range) once the focus has gone to another field;
    "25" and Enter: 25.0, and the page stays."""
    main = start_demo(s)
    left, right = project_fields(s, main)
    dry_bulb = right[0]
    field = (dry_bulb[0] - 40, dry_bulb[1] - 8, dry_bulb[0] + 40, dry_bulb[1] + 8)
    s.click(*dry_bulb)
    s.key("ctrl+a")
    s.x("xdotool", "type", "--delay", "150", "26")
    # What the field holds while it still has the focus, copied as a person does.
    s.key("ctrl+a", "ctrl+c")
    while_typing = s.x("xclip", "-o", "-selection", "clipboard").strip()
    check(while_typing == "26", f"the indoor dry bulb shows {while_typing!r} while 26 is typed")
    check(red_pixels(s.picture("typing-26"), *field) == 0, "the indoor dry bulb is red with 26 typed")
    s.click(*left[0])  # the focus goes to the project's name
    check(red_pixels(s.picture("typing-left"), *field) == 0, "the indoor dry bulb is red after 26 was typed")
    value = read_edit(s, dry_bulb)
    check(value == "26.0", f"the indoor dry bulb reads {value!r} after 26 was typed, not 26.0")
    # Enter ends the typing as well; the page stays.
    s.key("ctrl+a")
    s.x("xdotool", "type", "--delay", "150", "25")
    s.key("Return", "ctrl+a", "ctrl+c")
    after_enter = s.x("xclip", "-o", "-selection", "clipboard").strip()
    check(after_enter == "25.0", f"the indoor dry bulb reads {after_enter!r} after 25 and Enter, not 25.0")
    s.click(*left[0])
    check(project_fields(s, main)[1][0] == dry_bulb, "the project page went away after Enter")
    s.picture("typing-read")


def case_location_kept(s):
    """Project page: an altitude typed, then the country list opened and closed
    with Escape, and opened again and closed on the entry shown (Return): the
    altitude and the design conditions stay as they were."""
    main = start_demo(s)
    left, right = project_fields(s, main)
    country, altitude = left[2], left[4]
    s.click(*altitude)
    s.key("ctrl+a")
    s.x("xdotool", "type", "--delay", "100", "61")
    s.click(*left[0])
    before = [read_edit(s, altitude)] + [read_edit(s, f) for f in right[:4]]
    check(before[0] == "61", f"the altitude reads {before[0]!r} after 61 was typed")
    for how, keys in (("escape", ("Escape",)), ("same", ("Return",))):
        s.click(*country)
        opened = {w.id for w in s.windows()}
        s.key("alt+Down")
        wait_for("the country list to open", lambda: any(w.id not in opened and w.h > 20 for w in s.windows()))
        s.picture(f"country-list-{how}")
        s.key(*keys)
        wait_for("the country list to close", lambda: {w.id for w in s.windows() if w.h > 20} <= opened)
        s.click(*left[0])
        after = [read_edit(s, altitude)] + [read_edit(s, f) for f in right[:4]]
        check(after == before, f"closed with {how}, the page reads {after} instead of {before}")
    s.picture("country-kept")


def case_number_refused(s):
    """Project page: "abc" typed into the indoor wet bulb and left with Tab: a
    box says it is no number and names the field and its range; it lies on top
    and has the keyboard, Return answers it, and the page takes the keyboard
    again with the field showing its value as before (what the project holds).
    Then "abc" again and a click on PIPING DRAWING: one box, the page stays."""
    main = start_demo(s)
    left, right = project_fields(s, main)
    wet_bulb = right[1]  # the cooling indoor wet bulb, below the dry bulb
    before = read_edit(s, wet_bulb)
    check(re.fullmatch(r"-?\d+\.\d", before) is not None, f"the indoor wet bulb reads {before!r} before")
    known = {w.id for w in s.windows()}

    def refusal_box():
        return next((w for w in s.windows() if w.id not in known and w.h > 40), None)

    type_into(s, wet_bulb, "abc")
    s.key("Tab")
    box = wait_for("the box that refuses the wet bulb", refusal_box)
    p = s.picture("number-refused")
    is_dialog_frame(s, box, "the box that refuses the wet bulb")
    check(main.contains(box), f"the box is not over the main window: {box} / {main}")
    check(s.windows()[-1].id == box.id, f"the box is not on top: {s.windows()}")
    check(drawn(p, box.x + 10, box.y + 10, box.x + box.w - 10, box.y + box.h - 10), "the box shows nothing")
    s.focus(box)
    # The box's text, as a person copies it (Ctrl+C copies all of a box).
    s.key("ctrl+c")
    text = s.x("xclip", "-o", "-selection", "clipboard")
    check('"abc" is not a number.' in text and "Cooling indoor wet bulb takes a number from 11.5 to 29.0" in text,
          f"the box says {text!r}")
    s.key("Return")
    wait_for("the box to close", lambda: all(w.id != box.id for w in s.windows()))
    s.focus(main)
    # The field has the keyboard again: what is typed now goes into it.
    s.key("ctrl+a", "ctrl+c")
    check(s.x("xclip", "-o", "-selection", "clipboard").strip() == before,
          f"the indoor wet bulb does not show {before} with the keyboard after the box")
    s.picture("number-refused-answered")
    # Typed and not left: the page button refuses it, with one box, and the page stays.
    type_into(s, wet_bulb, "abc")
    rects, _, _ = nav_rects(main)
    s.click(*centre(rects[1]))
    box = wait_for("the box that refuses the wet bulb at PIPING DRAWING", refusal_box)
    check(s.windows()[-1].id == box.id, f"the box is not on top: {s.windows()}")
    s.focus(box)
    s.key("Return")
    wait_for("the box to close", lambda: all(w.id != box.id for w in s.windows()))
    s.focus(main)
    s.picture("number-refused-page-stays")
    check(not any(w.id not in known for w in s.windows() if w.h > 40), "a second box followed the first")
    s.click(*left[0])  # the project's name: the fields are all drawn alike again
    check(project_fields(s, main)[1][1] == wet_bulb, "the project page went away")
    check(read_edit(s, wet_bulb) == before, "the indoor wet bulb changed")


def case_winter_air(s):
    """Project page: the winter outdoor dry bulb typed below its wet bulb
    (-8.5 under the demo's 6.0) and left with Tab: a box names the wet bulb
    and the range it leaves; Return answers it and the field shows its value
    as before. The wet bulb typed down first, the dry bulb then takes -8.5."""
    main = start_demo(s)
    p = s.picture("winter-air-page")
    fields = edit_fields(p, main.x + 180, main.y, main.x + main.w, main.y + main.h)
    split = (min(x for x, _ in fields) + max(x for x, _ in fields)) // 2
    right = [f for f in fields if f[0] >= split]
    check(len(right) >= 8, f"the design conditions show {len(right)} fields, not 8")
    # Cooling: indoor dry and wet bulb, outdoor dry and wet bulb; heating alike.
    winter_dry, winter_wet = right[6], right[7]
    dry, wet = read_edit(s, winter_dry), read_edit(s, winter_wet)
    check((dry, wet) == ("7.0", "6.0"), f"the winter outdoor bulbs read {dry!r} and {wet!r}, not 7.0 and 6.0")
    known = {w.id for w in s.windows()}

    def refusal_box():
        return next((w for w in s.windows() if w.id not in known and w.h > 40), None)

    def type_number(point, text):  # a text with a leading minus is no option of xdotool's
        s.click(*point)
        s.key("ctrl+a")
        s.x("xdotool", "type", "--delay", "40", "--", text)

    type_number(winter_dry, "-8.5")
    s.key("Tab")
    box = wait_for("the box that refuses the dry bulb", refusal_box)
    s.picture("winter-air-refused")
    check(s.windows()[-1].id == box.id, f"the box is not on top: {s.windows()}")
    s.focus(box)
    s.key("ctrl+c")
    text = s.x("xclip", "-o", "-selection", "clipboard")
    check("-8.5 is below Winter outdoor wet bulb of 6.0" in text
          and "Winter outdoor dry bulb takes a number from 6.0 to 30.0" in text, f"the box says {text!r}")
    s.key("Return")
    wait_for("the box to close", lambda: all(w.id != box.id for w in s.windows()))
    s.focus(main)
    s.key("ctrl+a", "ctrl+c")
    shown = s.x("xclip", "-o", "-selection", "clipboard").strip()
    check(shown == "7.0", f"the winter outdoor dry bulb shows {shown!r} after the box, not 7.0")
    # The wet bulb down first: then the dry bulb takes -8.5.
    type_number(winter_wet, "-10")
    type_number(winter_dry, "-8.5")
    s.key("Tab")
    s.click(*winter_wet)
    check(not any(w.id not in known for w in s.windows() if w.h > 40), "a box refused -8.5 above a wet bulb of -10")
    check(read_edit(s, winter_dry) == "-8.5", "the winter outdoor dry bulb did not take -8.5")
    s.picture("winter-air-taken")


def demo_tree(s, main):
    """PIPING DRAWING with the demo's first system drawn; returns the left
    edge of the page, from which the editor lays the tree out at zoom 1."""
    rects, _, _ = nav_rects(main)
    s.click(*centre(rects[1]))
    page_left = rects[0][2] + 10
    tree = (page_left + 40, main.y + 110, main.x + main.w * 2 // 3, main.y + 420)
    wait_for("the piping page with the demo tree", lambda: len(s.picture("piping").colours(*tree)) >= 8 or None,
             interval=0.5)
    return page_left


def clicks(s, point, count, delay_ms):
    s.x("xdotool", "mousemove", str(point[0]), str(point[1]))
    s.x("xdotool", "click", "--repeat", str(count), "--delay", str(delay_ms), "1")


def pipe_dialog(s, main):
    """The dialog of the first system's pipe (3), between its two branch
    joints, opened with a double-click on its line."""
    page_left = demo_tree(s, main)
    before = {w.id for w in s.windows()}
    clicks(s, (page_left + 294, main.y + 218), 2, 80)
    return wait_for("the pipe dialog", lambda: next((w for w in s.windows() if w.id not in before and w.h > 100), None))


def not_a_number_box(s, main):
    """Pipe (3): "abc" typed as its length and Enter (its OK): the box that
    refuses the length, once it is on top of every window of the program and
    has the keyboard; returns (pipe dialog, box)."""
    dialog = pipe_dialog(s, main)
    s.focus(dialog)
    # The window can be on the screen a moment before it is painted.
    length = wait_for("the pipe dialog's length field", lambda: next(iter(
        edit_fields(s.picture("pipe-dialog"), dialog.x, dialog.y, dialog.x + dialog.w, dialog.y + dialog.h)), None))
    type_into(s, length, "abc")
    s.key("Return")
    known = {main.id, dialog.id}
    box = wait_for("the box that refuses the length",
                   lambda: next((w for w in s.windows() if w.id not in known and w.h > 40), None))
    s.picture("not-a-number")
    is_dialog_frame(s, box, "the box that refuses the length")
    check(dialog.contains(box) or main.contains(box), f"the box is not over the pipe dialog: {box} / {dialog}")
    check(s.windows()[-1].id == box.id, f"the box is not on top: {s.windows()}")
    s.focus(box)
    return dialog, box


def case_pipe_length_box(s):
    """A pipe length that is no number: the box lies on top of the pipe dialog
    and the main window and has the keyboard; a click on the main window (a
    modal waits over it) changes nothing; Return answers the box and the pipe
    dialog takes the keyboard again."""
    main = start_demo(s)
    dialog, box = not_a_number_box(s, main)
    _, main_button, _ = nav_rects(main)
    s.click(*centre(main_button))
    s.focus(box)  # the box keeps (or takes back) the keyboard
    check(s.windows()[-1].id == box.id, "a click on the main window put the box under it")
    check(all(w.id in (main.id, dialog.id, box.id) for w in s.windows() if w.h > 40),
          "a click on the main window opened something while the box waited")
    s.key("Return")
    wait_for("the box to close", lambda: all(w.id != box.id for w in s.windows()))
    s.focus(dialog)
    s.picture("not-a-number-answered")
    s.key("Escape")
    wait_for("the pipe dialog to close", lambda: all(w.id != dialog.id for w in s.windows()))


def close_box(window):
    """The window manager's close button of a window, right of its title."""
    return window.x + window.w - 8, window.y - 10


def brought_forward(s, question, main, what):
    """After a close asked for while the question waits: the question is the
    window on top with the keyboard, no question whether to save came, and
    the main window is still there."""
    s.focus(question)
    check(s.windows()[-1].id == question.id, f"the close box put {what} under another window: {s.windows()}")
    check(any(w.id == main.id for w in s.windows()), f"the close box while {what} waited took the window away")
    if question.name != "Warning":
        no_exit_question(s, f"the close box while {what} waited")


def takes_clicks(s, main, label):
    """The main window takes a click: its MAIN menu opens (and is closed)."""
    check(any(w.id == main.id for w in s.windows()), f"the main window is gone ({label})")
    _, main_button, _ = nav_rects(main)
    menu = opened_popup(s, centre(main_button), "the MAIN menu")
    s.picture(label)
    s.key("Escape")
    wait_for("the menu to close", lambda: all(w.id != menu.id for w in s.windows()))


def case_close_over_box(s):
    """The main window's close box while the box that refuses a pipe length
    waits over the pipe dialog (a modal waits over the main window, which
    takes no input): the box stays on top and nothing is asked. The box
    answered and the pipe dialog closed, the close box asks whether to save,
    and No ends the program."""
    main = start_demo(s)
    dialog, box = not_a_number_box(s, main)
    s.click(*close_box(main))
    brought_forward(s, box, main, "the box")
    s.picture("close-over-box")
    s.key("Return")
    wait_for("the box to close", lambda: all(w.id != box.id for w in s.windows()))
    close(s, dialog)
    s.click(*close_box(main))
    question = wait_for("the question whether to save", lambda: s.window_named(r"^Warning$"))
    s.picture("close-question")
    check(s.windows()[-1].id == question.id, "the question is not on top")
    s.focus(question)
    s.key("Tab", "space")  # No
    wait_for("the program to end", lambda: not s.alive())
    check(s.proc.returncode == 0, f"the program ended with status {s.proc.returncode}")


def case_close_while_asked(s):
    """The main window's close box while one of the program's questions
    waits: twice while the question whether to save (which the close box
    asked) waits, then Cancel; while a dialog (MAIN > Save Auto) and while
    the file dialog (MAIN > Save As) wait, then Escape. Each time the question
    stays the window on top, nothing more is asked, and once it is answered
    the main window is still there and takes clicks."""
    main = start_demo(s)
    s.click(*close_box(main))
    question = wait_for("the question whether to save", lambda: s.window_named(r"^Warning$"))
    s.focus(question)
    s.click(*close_box(main))
    brought_forward(s, question, main, "the question whether to save")
    s.picture("close-twice")
    questions = [w for w in s.windows() if w.name == "Warning"]
    check(len(questions) == 1, f"the close box brought {len(questions)} questions")
    s.key("Escape")  # Cancel
    wait_for("the question to close", lambda: all(w.id != question.id for w in s.windows()))
    takes_clicks(s, main, "close-twice-cancelled")
    no_exit_question(s, "Cancel")
    for downs, label in ((5, "Save Auto"), (4, "Save As")):
        dialog = main_menu_command(s, main, downs, label)
        s.focus(dialog)
        s.click(*close_box(main))
        brought_forward(s, dialog, main, f"the dialog of {label}")
        s.picture(f"close-over-{label.lower().replace(' ', '-')}")
        s.key("Escape")
        wait_for(f"the dialog of {label} to close", lambda: all(w.id != dialog.id for w in s.windows()))
        takes_clicks(s, main, f"close-over-{label.lower().replace(' ', '-')}-answered")
        no_exit_question(s, f"Escape in the dialog of {label}")


def case_drafting_close(s):
    """The drafting program (a window of its own): its close box while the
    question whether to open the drawing waits, and while its file dialog
    waits, brings that question forward and ends nothing; answered, the
    chooser is still there, and its close box ends the program (status 0)."""
    chooser = wait_for("the drafting program's chooser", lambda: s.window_named(r"^Piping Diagram$"))
    s.focus(chooser)
    s.picture("chooser")
    # Piping Diagram (below the list, 247 dialog units down: 401 pixels, 23
    # high): the drawing is written and the program asks whether to open it.
    s.click(chooser.x + chooser.w // 2, chooser.y + 412)
    question = wait_for("the question whether to open the drawing", lambda: s.window_named(r"^Notice$"))
    s.focus(question)
    s.click(*close_box(chooser))
    brought_forward(s, question, chooser, "the question whether to open the drawing")
    s.picture("drafting-close-over-question")
    s.key("Tab", "space")  # No
    wait_for("the question to close", lambda: all(w.id != question.id for w in s.windows()))
    # "..." (right of the path, 256 to 309 pixels across): the file dialog.
    before = {w.id for w in s.windows()}
    s.click(chooser.x + 283, chooser.y + 22)
    dialog = wait_for("the file dialog", lambda: next((w for w in s.windows() if w.id not in before and w.w > 1), None))
    s.focus(dialog)
    s.click(*close_box(chooser))
    brought_forward(s, dialog, chooser, "the file dialog")
    s.picture("drafting-close-over-file-dialog")
    s.key("Escape")
    wait_for("the file dialog to close", lambda: all(w.id != dialog.id for w in s.windows()))
    s.focus(chooser)
    s.click(*close_box(chooser))
    wait_for("the drafting program to end", lambda: not s.alive())
    check(s.proc.returncode == 0, f"the drafting program ended with status {s.proc.returncode}")


def case_drafting_after_drawings(s):
    """The drafting program on a project of numbered systems ("System 1" to
    "System 50"): its chooser lists them in the project's order. A piping and
    a wiring drawing written, the question after each answered (Yes by a
    click, which hands the drawing to the desktop's opener, then No by the
    keyboard), one click on its close box ends it (status 0), with no focus
    given to it first."""
    chooser = wait_for("the drafting program's chooser", lambda: s.window_named(r"^Piping Diagram$"))
    s.picture("drafting-numbered-chooser")
    for button_y, label in ((412, "piping"), (439, "wiring")):
        before = {w.id for w in s.windows()}
        s.click(chooser.x + chooser.w // 2, chooser.y + button_y)
        question = wait_for(f"the question whether to open the {label} drawing",
                            lambda: next((w for w in s.windows() if w.id not in before and w.name == "Notice"), None))
        s.picture(f"drafting-after-{label}-question")
        if label == "piping":
            # Yes, the left one of the two buttons along the box's foot.
            s.click(question.x + question.w // 2 - 40, question.y + question.h - 22)
            wait_for("the drawing handed to the opener", lambda: os.path.exists(os.path.join(s.folder, "opened.txt")))
        else:
            s.focus(question)
            s.key("Tab", "space")  # No
        wait_for("the question to close", lambda: all(w.id != question.id for w in s.windows()))
    s.picture("drafting-after-drawings")
    s.click(*close_box(chooser))
    wait_for("the drafting program to end after one click on its close box", lambda: not s.alive())
    check(s.proc.returncode == 0, f"the drafting program ended with status {s.proc.returncode}")


# The build's program folder (of --program).
BIN_DIR = None


def numbered_systems_project(folder):
    """The drafting tests' project of numbered systems in the folder's Projects."""
    shutil.copy2(os.path.join(os.path.dirname(BIN_DIR), "fixtures", "drawmill", "large.vrf"),
                 os.path.join(folder, "Projects", "Numbered.vrf"))


def wm_state(s, window):
    """(maximised, minimised) as the window manager holds the window."""
    out = s.x("xprop", "-id", window.id, "_NET_WM_STATE", "WM_STATE")
    return "_NET_WM_STATE_MAXIMIZED_VERT" in out, "window state: Iconic" in out


def within_work_area(s, window, what):
    """The window with its frame (title bar and borders) inside the screen's
    work area, as the window manager gives both."""
    extents = [int(v) for v in re.findall(r"\d+", s.x("xprop", "-id", window.id, "_NET_FRAME_EXTENTS").split("=")[-1])]
    area = [int(v) for v in re.findall(r"\d+", s.x("xprop", "-root", "_NET_WORKAREA").split("=")[-1])][:4]
    check(len(extents) == 4 and len(area) == 4, f"no frame extents or work area for {what}")
    left, right, top, bottom = extents
    x, y, w, h = area
    check(window.x - left >= x and window.y - top >= y and window.x + window.w + right <= x + w
          and window.y + window.h + bottom <= y + h,
          f"{what} is not inside the work area {area} with its frame {extents}: {window}")


def burst(s, point, count=4, delay_ms=70):
    s.x("xdotool", "mousemove", str(point[0]), str(point[1]))
    s.x("xdotool", "click", "--repeat", str(count), "--delay", str(delay_ms), "1")


def case_title_burst(s):
    """Under a window manager, bursts of four clicks on the main window's title
    bar: from the maximised window (the first two restore it, the others land
    beside it), and from the restored window lying just below the screen's top
    edge, where the maximised window's top strip comes under the pointer after
    the first two (the main window minimises on a double click there). Each
    time the window is neither minimised nor larger than the work area, and
    takes the next click. The double click on that strip itself minimises it;
    brought back as a taskbar brings it, it is maximised again, within the
    work area."""
    main = start_demo(s)

    def current(maximised):
        """The main window in the state, where two looks in a row find it."""
        seen = []

        def settled():
            window = next((w for w in s.windows() if w.id == main.id and wm_state(s, w) == (maximised, False)), None)
            seen.append(repr(window) if window else None)
            return window if window and seen[-2:] == [seen[-1]] * 2 else None

        return wait_for(f"the main window {'maximised' if maximised else 'restored'}", settled)

    burst(s, (main.x + 60, main.y - 10))
    restored = current(False)
    s.picture("burst-from-maximised")
    takes_clicks(s, restored, "burst-from-maximised-clicked")
    check(wm_state(s, restored) == (False, False), "the burst from the maximised window minimised it")
    within_work_area(s, current(False), "the main window restored by a burst")
    # The restored window's title bar across the maximised window's top strip,
    # left of the project page.
    s.x("xdotool", "windowmove", main.id, "20", "32")
    moved = wait_for("the restored window below the top edge",
                     lambda: next((w for w in s.windows() if w.id == main.id and w.y < 80 and w.x < 60), None))
    burst(s, (moved.x + 40, moved.y - 3))
    maximised = current(True)
    s.picture("burst-from-restored")
    takes_clicks(s, maximised, "burst-from-restored-clicked")
    check(wm_state(s, maximised) == (True, False), "the burst from the restored window minimised it")
    within_work_area(s, maximised, "the main window maximised by a burst")
    # A double click on the top strip (left of the project page) minimises the
    # window; it comes back maximised.
    double_click(s, (maximised.x + 100, maximised.y + 10))
    wait_for("the main window minimised", lambda: wm_state(s, main)[1])
    s.x("xdotool", "windowactivate", main.id)
    back = current(True)
    s.picture("minimised-and-back")
    within_work_area(s, back, "the main window brought back")
    takes_clicks(s, back, "minimised-and-back-clicked")


def case_drafting_beside_main(s):
    """On a German desktop under a window manager, the drafting program
    started beside the main window as the main window starts it (its own
    process, the project's path its argument): with a file it cannot read,
    the box saying so, answered; with the demo, Piping Diagram and the
    question whether to open the drawing, answered No with a click. After each
    box the chooser is above the main window with the keyboard, and one click
    on its close box ends the drafting program (status 0); the main window
    stays and takes clicks."""
    main = start_demo(s)
    for project, label in (("Projects/Damaged.vrf", "unreadable"), ("Projects/Demo.vrf", "demo")):
        log = open(os.path.join(s.output, f"{s.name}-drawmill-{label}.log"), "w")
        drafting = subprocess.Popen([os.path.join(s.folder, "Drawmill"), project], cwd=s.folder, env=s.env, stdout=log,
                                    stderr=subprocess.STDOUT, start_new_session=True)
        try:
            def stacked():
                """Both programs' windows, bottom to top."""
                ids = set()
                for pid in (s.proc.pid, drafting.pid):
                    ids |= set(s.x("xdotool", "search", "--onlyvisible", "--pid", str(pid)).split())
                return s.managed_windows(ids)

            def chooser_on_top():
                stack = [w for w in stacked() if w.w > 1 and w.h > 1]
                return stack[-1] if stack and stack[-1].name == "Piping Diagram" else None

            if label == "unreadable":
                box = wait_for("the box that the file cannot be read",
                               lambda: next((w for w in stacked() if w.id != main.id and w.name != "Piping Diagram"
                                             and w.w > 1), None))
                s.focus(box)
                s.picture(f"drafting-{label}-box")
                s.key("Return")
            else:
                chooser = wait_for("the chooser above the main window", chooser_on_top)
                s.focus(chooser)
                s.click(chooser.x + chooser.w // 2, chooser.y + 412)  # Piping Diagram
                question = wait_for("the question whether to open the drawing",
                                    lambda: next((w for w in stacked() if w.name == "Notice"), None))
                s.focus(question)
                s.picture(f"drafting-{label}-question")
                s.click(question.x + question.w * 2 // 3, question.y + question.h - 18)  # No
                wait_for("the question to close", lambda: all(w.id != question.id for w in stacked()))
                check(not os.path.exists(os.path.join(s.folder, "opened.txt")), "No opened the drawing")
            chooser = wait_for(f"the chooser above the main window after the {label} box", chooser_on_top)
            s.focus(chooser)
            s.picture(f"drafting-{label}-after-box")
            s.click(*close_box(chooser))
            wait_for("the drafting program to end by one click on its close box", lambda: drafting.poll() is not None)
            check(drafting.returncode == 0, f"the drafting program ended with status {drafting.returncode}")
        finally:
            stop(drafting)
            log.close()
        takes_clicks(s, main, f"drafting-{label}-main-clicked")


def busy_share(s, span=2.0):
    """The share of one processor the program and the window manager used
    over a span in which the program's windows are looked at repeatedly."""
    pids = [s.proc.pid, s.wm.pid]
    ticks = [s.cpu_ticks(pid) for pid in pids]
    start = time.monotonic()
    while time.monotonic() - start < span:
        s.windows()
        time.sleep(0.1)
    spent = time.monotonic() - start
    return [(s.cpu_ticks(pid) - t) / os.sysconf("SC_CLK_TCK") / spent for pid, t in zip(pids, ticks)]


def case_activation(s):
    """Under a window manager, the outdoor unit double-clicked and clicked three
    times more while its dialog opens: no window takes the activation in
    turns (the program and the window manager idle), the dialog shows the
    series' models with the unit's own chosen, and it takes what a person
    types into it."""
    main = start_demo(s)
    page_left = demo_tree(s, main)
    clicks(s, (page_left + 72, main.y + 145), 5, 20)  # the outdoor unit's symbol
    dialog = wait_for("the outdoor unit's dialog", lambda: s.window_named(r"^ODU Selection"))
    s.picture("activation-clicks")
    # The dialog's own start may still take the processor a moment (much more
    # in a sanitizer build); a loop of activations never lets it settle.
    shares = []

    def settled():
        shares.append(busy_share(s))
        return all(share <= 0.1 for share in shares[-1])

    try:
        wait_for("the program and the window manager to go idle", settled, timeout=12, interval=0)
    finally:
        program, manager = shares[-1]
        print(f"real-window: after the clicks the program used {program:.0%} and the window manager {manager:.0%}"
              f" of a processor ({len(shares)} spans of 2 s)")
    p = s.picture("activation-dialog")
    # It offers what its unit's family has: the series' models in its list, the
    # unit's own (HPX-224) chosen, a row drawn in the selection's colour.
    models = (dialog.x + 10, dialog.y + 50, dialog.x + dialog.w * 3 // 5, dialog.y + dialog.h * 2 // 5)
    chosen = sum(1 for y in range(models[1], models[3]) for x in range(models[0], models[2])
                 if pixel(p, x, y) == b"\x30\x8c\xc6")
    check(chosen >= 100, "the outdoor unit's dialog shows no model of its series chosen")
    # The dialog takes input: its name field, typed into.
    # (right column, below the picture and the ratio, right of the labels: the name, then the height)
    fields = edit_fields(p, dialog.x + dialog.w * 4 // 5, dialog.y + dialog.h * 55 // 100, dialog.x + dialog.w,
                         dialog.y + dialog.h * 3 // 4)
    check(fields, "no edit field in the outdoor unit's dialog")
    name = fields[0]
    type_into(s, name, "ODU-7")
    s.focus(dialog)
    check(read_edit(s, name) == "ODU-7", "the outdoor unit's dialog did not take what was typed")
    s.picture("activation-typed")
    s.key("Escape")
    wait_for("the outdoor unit's dialog to close", lambda: all(w.id != dialog.id for w in s.windows()))


def report_box(s, main, marker, label, seen=None):
    """Presses Report on the results page and gives the wait's test for the box
    that follows it: the options dialog is answered with its default, a box
    whose copied text does not hold the marker is closed (its text kept in
    `seen`); the box that holds it comes back with its text."""
    before = {w.id for w in s.windows()}
    s.click(main.x + main.w - 130, main.y + main.h - 70)  # Report

    def told():
        for w in s.windows():
            # The progress window while the report is made takes no keyboard.
            if w.id in before or w.w <= 1 or w.h <= 1 or w.name == "Progress":
                continue
            s.focus(w)
            if w.name == "Report":
                s.picture(f"{label}-options")
                s.key("Return")
                wait_for("the options to close", lambda: all(x.id != w.id for x in s.windows()))
                return None
            text = copied(s)
            if marker in text:
                return w, text
            if seen is not None:
                seen.append(text)
            s.picture(f"{label}-notice")
            s.key("Return")
            wait_for("the notice to close", lambda: all(x.id != w.id for x in s.windows()))
        return None

    return told


def case_report_no_opener(s, opener_body=None, label="no-opener", go=None):
    """Report on the results page where no program opens a word-processor
    document (the desktop's opener says "no method available"): a box names
    the file as a person reads a path; its text can be copied; the file is
    there, in the desktop's documents folder, and LibreOffice reads it. With
    `go`, the opener has started and says nothing until that file exists, which
    is made once the report has returned (its progress window gone, no box)."""
    with open(os.path.join(s.folder, "desktop-bin", "xdg-open"), "w") as f:
        f.write(opener_body or "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n")
    case_walk(s)
    main = main_window(s)
    saved_as = "It is saved as:"
    told = report_box(s, main, saved_as, label)

    def told_once_going():
        found = told()
        if found is None and go is not None and not os.path.exists(go) and os.path.exists(go + ".started") \
                and not any(w.name == "Progress" for w in s.windows()):
            # The program went on while the opener runs: let it say its no.
            s.picture(label + "-opener-runs")
            open(go, "w").close()
        return found

    box, text = wait_for("the box that says where the report is", told_once_going, timeout=120, interval=0.5)
    s.picture(label + "-box")
    is_dialog_frame(s, box, "the box that says where the report is")
    check(s.windows()[-1].id == box.id, "the box that says where the report is is not on top")
    check("No program on this computer could open the document." in text, f"the box says {text!r}")
    path = text.split(saved_as, 1)[1].strip()
    check(path.startswith("/") and "\\" not in path, f"the box names {path!r}, not a path as a person reads it")
    check(path.endswith(".docx") and os.path.isfile(path), f"the box names {path!r}, which is no written report")
    check(path.startswith(s.documents + os.sep), f"the report {path!r} is not in the documents folder")
    s.key("Return")
    wait_for("the box to close", lambda: all(w.id != box.id for w in s.windows()))
    keep_and_read(s, path, label + "-report", last_page=1)


def case_report_slow_opener(s):
    """The same where the desktop's opener says only later that no program
    opens the report (xdg-open takes seconds here without a word processor):
    the report returns at once, its progress window gone, while the opener
    runs; the box comes once the opener has said so, and names the file."""
    go = os.path.join(s.folder, "opener-go")
    case_report_no_opener(s, "#!/bin/sh\n: > '%s.started'\nwhile [ ! -e '%s' ]; do sleep 0.05; done\n"
                             "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n" % (go, go),
                          "slow-opener", go)


def case_picture_slow_opener(s):
    """PIPING DRAWING, Preview in the editor's background menu, where the
    desktop's opener says only later that no program shows pictures: the
    program goes on at once (its menu opens again while the opener runs, and
    no box comes); once the opener has said so, one box names the picture's
    full path as a person reads it, and the picture is there."""
    go = os.path.join(s.folder, "opener-go")
    with open(os.path.join(s.folder, "desktop-bin", "xdg-open"), "w") as f:
        f.write("#!/bin/sh\n: > '%s.started'\nwhile [ ! -e '%s' ]; do sleep 0.05; done\n"
                "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n" % (go, go))
    main = start_demo(s)
    page_left = demo_tree(s, main)
    background = (page_left + 400, main.y + 640)  # below the demo tree, inside the editor

    def background_menu(label):
        known = {w.id for w in s.windows()}
        s.x("xdotool", "mousemove", str(background[0]), str(background[1]))
        s.x("xdotool", "click", "3")
        menu = wait_for("the editor's background menu",
                        lambda: next((w for w in s.windows() if w.id not in known and w.h > 40), None))
        s.picture(label)
        return menu

    menu = background_menu("picture-menu")
    s.click(menu.x + 30, menu.y + menu.h - 10)  # Preview, its last item
    wait_for("the opener to start", lambda: os.path.exists(go + ".started"), timeout=60)
    wait_for("the menu to close", lambda: all(w.id != menu.id for w in s.windows()))
    known = {w.id for w in s.windows()}
    # The program answers while the opener runs: its menu opens again.
    menu = background_menu("picture-opener-runs")
    s.key("Escape")
    wait_for("the menu to close", lambda: all(w.id != menu.id for w in s.windows()))
    check(not [w for w in s.windows() if w.id not in known and w.h > 40], "a box came while the opener ran")
    open(go, "w").close()
    box = wait_for("the box that says where the picture is",
                   lambda: next((w for w in s.windows() if w.id not in known and w.h > 40), None), timeout=60)
    s.focus(box)
    text = copied(s)
    s.picture("picture-box")
    is_dialog_frame(s, box, "the box that says where the picture is")
    check("No program on this computer could open the document." in text, f"the box says {text!r}")
    path = text.split("It is saved as:", 1)[-1].strip()
    check(path.startswith("/") and "\\" not in path, f"the box names {path!r}, not a path as a person reads it")
    check(path.endswith("/System0.bmp") and os.path.isfile(path), f"the box names {path!r}, which is no picture")
    shutil.copyfile(path, os.path.join(s.output, "picture-slow-opener-System0.bmp"))
    s.key("Return")
    wait_for("the box to close", lambda: all(w.id != box.id for w in s.windows()))


def case_report_unwritable(s):
    """Report on the results page when the documents folder the report goes to
    is gone: one box names the file it was to be, as a person reads a path, and
    says why; no other box follows and nothing is handed to a program."""
    case_walk(s)
    main = main_window(s)
    shutil.rmtree(s.documents)
    before = {w.id for w in s.windows()}
    why = "could not be written. The folder does not exist."
    seen = []
    told = report_box(s, main, why, "report-unwritable", seen)
    box, text = wait_for("the box that says why the report was not written", told, timeout=120, interval=0.5)
    s.picture("report-unwritable-box")
    check(not seen, f"boxes before the one that says why: {seen!r}")
    is_dialog_frame(s, box, "the box that says why the report was not written")
    path = text.split("The file ", 1)[-1].split(" " + why, 1)[0].strip()
    check(path.startswith(s.documents + os.sep) and path.endswith(".docx"),
          f"the box names {path!r}, not the report's file in the documents folder")
    s.key("Return")
    wait_for("the box to close", lambda: all(w.id != box.id for w in s.windows()))
    check(all(w.id in before or w.w <= 1 or w.h <= 1 for w in s.windows()), "a window came after the box")
    check(not os.path.exists(s.documents), "something was written where the folder was")
    os.makedirs(s.documents)




# ---------------------------------------------------------------------------
# Keys, focus and one question at a time


def idu_dialog(s, main, label="idu-dialog"):
    """IDU1's dialog on the demo's piping page (a double-click on its symbol),
    once it has the keyboard and shows its fields; returns the dialog and its
    picture."""
    page_left = demo_tree(s, main)
    known = {w.id for w in s.windows()}
    double_click(s, (page_left + 372, main.y + 371))
    dialog = wait_for("IDU1's dialog", lambda: window_titled(s, r"^IDU edit$", known))
    s.focus(dialog)
    picture = wait_for("IDU1's dialog drawn", lambda: (lambda p: p if idu_name_field(p, dialog) else None)(
        s.picture(label)), interval=0.5)
    return dialog, picture


def idu_name_field(picture, dialog):
    """The IDU name field of IDU1's dialog: the first edit of its lower left part."""
    fields = edit_fields(picture, dialog.x, dialog.y + dialog.h * 2 // 3, dialog.x + dialog.w // 2, dialog.y + dialog.h)
    return fields[0] if fields else None


def case_typed_dialog_asked(s):
    """IDU1's dialog with a name typed into it and not taken with OK, then
    PROJECT clicked: a question names the dialog and asks whether to take what
    was typed. Escape (Cancel) keeps the piping page and the dialog with the
    name typed; PROJECT again and Return (Yes, the first button): the dialog
    goes and the project page shows."""
    main = start_demo(s)
    rects, _, _ = nav_rects(main)
    dialog, picture = idu_dialog(s, main, "asked-dialog")
    name = idu_name_field(picture, dialog)
    type_into(s, name, "IDU-Kitchen")
    s.picture("asked-typed")
    known = {w.id for w in s.windows()}
    s.click(*centre(rects[0]))
    ask = wait_for("the question about the typed name", lambda: window_titled(s, r"VRF selection", known | {main.id}))
    s.picture("asked-question")
    s.focus(ask)
    s.key("Escape")
    wait_for("the question to close", lambda: all(w.id != ask.id for w in s.windows()))
    s.picture("asked-stayed")
    check(any(w.id == dialog.id for w in s.windows()), "the dialog went although the person chose to stay")
    shown = read_edit(s, name)
    check(shown == "IDU-Kitchen", f"the dialog shows {shown!r} after Cancel, not the name typed")
    known = {w.id for w in s.windows()}
    s.click(*centre(rects[0]))
    ask = wait_for("the question again", lambda: window_titled(s, r"VRF selection", known | {main.id}))
    s.focus(ask)
    s.key("Return")
    wait_for("the dialog to go with the page", lambda: all(w.id != dialog.id for w in s.windows()) or None)
    s.picture("asked-taken")


def dark_pixels(picture, rect):
    """Where a rectangle shows dark text: a text's shape, whatever frame a
    focus draws round it."""
    x0, y0, x1, y1 = rect
    return frozenset((x - x0, y - y0) for y in range(y0, y1) for x in range(x0, x1) if max(pixel(picture, x, y)) < 110)


def same_text(a, b):
    """Two texts' shapes (dark_pixels) alike but for a few pixels at their
    edges (a control under the pointer or with the focus shades its face)."""
    return len(a ^ b) <= len(a | b) // 10


def no_exit_question(s, after):
    check(s.window_named(r"^Warning$") is None, f"the exit question came after {after}")


def opened_popup(s, point, what):
    """Clicks a combo box and returns its open list (a window of its own)."""
    known = {w.id for w in s.windows()}
    s.click(*point)
    return wait_for(what, lambda: next((w for w in s.windows() if w.id not in known and s.is_popup(w)), None))


def case_open_list(s):
    """IDU1's dialog with its name typed in: the fan-speed list opened with the
    mouse and Escape closes the list only; the dialog stays open with the typed
    name and the fan speed it had. Opened again, Down and Return take the next
    speed; the dialog stays open. Escape with the list closed cancels the
    dialog, as before, and asks nothing."""
    main = start_demo(s)
    dialog, picture = idu_dialog(s, main)
    name = idu_name_field(picture, dialog)
    type_into(s, name, "IDU-Kitchen")
    fan = (dialog.x + 495, dialog.y + 353)
    # The fan speed's text in the list's face (left of where a tip may show).
    face = (dialog.x + 425, dialog.y + 345, dialog.x + 490, dialog.y + 362)
    before = dark_pixels(s.picture("open-list-typed"), face)
    check(before, "the fan speed shows no text")
    for key, label in (("Escape", "escape"), ("Return", "return")):
        popup = opened_popup(s, fan, "the fan-speed list")
        s.picture(f"open-list-{label}-open")
        s.key(*(["Down"] if key == "Return" else []), key)
        wait_for("the list to close", lambda: all(w.id != popup.id for w in s.windows()))
        # The dialog is still there and takes a click: its name field is read.
        check(any(w.id == dialog.id for w in s.windows()), f"{key} in the open list closed the dialog")
        no_exit_question(s, f"{key} in the open list")
        check(read_edit(s, name) == "IDU-Kitchen", f"the typed name is gone after {key} in the open list")
        shown = dark_pixels(s.picture(f"open-list-{label}"), face)
        if key == "Escape":
            check(same_text(shown, before), "Escape in the open list changed the fan speed")
        else:
            check(not same_text(shown, before), "Return on the next item of the list left the fan speed as it was")
    # The list closed: Escape goes to the dialog, which is cancelled.
    s.click(*fan)
    wait_for("the fan-speed list", lambda: any(s.is_popup(w) for w in s.windows()))
    s.key("Escape")
    wait_for("the list to close", lambda: not any(s.is_popup(w) for w in s.windows()))
    s.key("Escape")
    wait_for("the dialog to close", lambda: all(w.id != dialog.id for w in s.windows()))
    s.picture("open-list-cancelled")
    no_exit_question(s, "Escape in the dialog")


def series_list(main):
    """The piping page's series list, top right below the zoom controls; its text."""
    return (main.x + main.w - 115, main.y + 43), (main.x + main.w - 162, main.y + 35, main.x + main.w - 130, main.y + 52)


def case_series_list(s):
    """The piping page's series list opened with the mouse and Escape: the
    list closes with its series; the main window asks nothing (its Escape
    asks whether to leave) and takes clicks (the list opens again). The
    project page's pop-ups first: its country list and its date's calendar
    keep Escape as well."""
    main = start_demo(s)
    for label, point in (("country", (main.x + 712, main.y + 103)), ("date", (main.x + 638, main.y + 254))):
        popup = opened_popup(s, point, f"the project page's {label} pop-up")
        s.picture(f"{label}-open")
        s.key("Escape")
        wait_for(f"the {label} pop-up to close", lambda: all(w.id != popup.id for w in s.windows()))
        no_exit_question(s, f"Escape in the {label} pop-up")
    demo_tree(s, main)
    combo, face = series_list(main)
    before = dark_pixels(s.picture("series-before"), face)
    check(before, "the series list shows no series")
    for attempt in range(2):
        popup = opened_popup(s, combo, "the series list")
        s.picture("series-list-open")
        s.key("Escape")
        wait_for("the series list to close", lambda: all(w.id != popup.id for w in s.windows()))
        no_exit_question(s, "Escape in the series list")
    s.picture("series-list-closed")
    check(same_text(dark_pixels(s.picture("series-list-closed"), face), before), "Escape in the series list changed the series")


def case_joint_clicks(s):
    """Four quick clicks on the branch joint BJ-01, 20 ms apart and then 80 ms
    apart: its dialog opens and has the keyboard, whatever the clicks after
    the double-click did (a press activates the main window); Escape closes
    it and the main window asks nothing. Last a plain double-click opens the
    dialog again, which it would not while a question waits."""
    main = start_demo(s)
    page_left = demo_tree(s, main)
    joint = (page_left + 186, main.y + 217)
    known = {w.id for w in s.windows()}
    for count, delay_ms in ((4, 20), (4, 80), (2, 80)):
        clicks(s, joint, count, delay_ms)
        dialog = wait_for("the joint's dialog", lambda: window_titled(s, r"^Distributor Edit$", known)
                          or no_exit_question(s, "the clicks on the joint"))
        s.focus(dialog)
        s.picture(f"joint-dialog-{count}-clicks-{delay_ms}-ms")
        s.key("Escape")
        wait_for("the joint's dialog to close", lambda: all(w.id != dialog.id for w in s.windows()))
        no_exit_question(s, "Escape in the joint's dialog")


def case_fixed_dialog(s):
    """A dialog without a sizing frame keeps its size under a window manager:
    the joint's dialog opened by four quick clicks, its title bar
    double-clicked (which maximises a window that may be sized) and the
    dialog moved by the window manager after that (so the double-click was
    dealt with): its size as it opened, not maximised. Closed and opened
    again, it has that size again."""
    main = start_demo(s)
    page_left = demo_tree(s, main)
    joint = (page_left + 186, main.y + 217)
    known = {w.id for w in s.windows()}

    def joint_dialog(count, label):
        clicks(s, joint, count, 80)
        dialog = wait_for("the joint's dialog", lambda: window_titled(s, r"^Distributor Edit$", known))
        s.focus(dialog)
        s.picture(label)
        return dialog

    def maximised(window):
        return "MAXIMIZED" in s.x("xprop", "-id", window.id, "_NET_WM_STATE")

    dialog = joint_dialog(4, "fixed-dialog")
    size = (dialog.w, dialog.h)
    check(not maximised(dialog), f"the joint's dialog opened maximised: {dialog}")
    double_click(s, (dialog.x + dialog.w // 2, dialog.y - 10))
    s.x("xdotool", "windowmove", dialog.id, str(dialog.x + 20), str(dialog.y + 20))
    moved = wait_for("the dialog moved by the window manager", lambda: next(
        (w for w in s.windows() if w.id == dialog.id and (w.x, w.y) != (dialog.x, dialog.y)), None))
    s.picture("fixed-dialog-title-double-clicked")
    check((moved.w, moved.h) == size and not maximised(moved),
          f"a double-click on the title bar sized the dialog from {size} to {moved}")
    close(s, moved)
    again = joint_dialog(2, "fixed-dialog-again")
    check((again.w, again.h) == size and not maximised(again), f"the dialog opened again at {again}, not {size}")
    close(s, again)


def editor_origin(s, main, page_left):
    """Where the piping editor puts the diagram's point (0, 0) (unscrolled):
    checked on the demo's pipe (3), whose line the editor lays out from x 218
    to 338 at y 151 of the diagram, drawn at zoom 1."""
    origin = (page_left - 5, main.y + 67)
    p = s.picture("zoom-100")
    dark = sum(1 for x in range(origin[0] + 228, origin[0] + 328) if max(pixel(p, x, origin[1] + 151)) < 0x60)
    check(dark >= 90, f"pipe (3)'s line is not where the editor lays it out at zoom 1 ({dark} dark pixels)")
    return origin


def zoomed_point(origin, zoom, x, y):
    return origin[0] + int(zoom * x + 0.5), origin[1] + int(zoom * y + 0.5)


def length_label(origin, zoom, a, b):
    """The middle of the length label of a pipe whose longest segment runs
    along y from a to b of the diagram, as the editor draws it at the zoom:
    centred under the segment's middle, a line of the zoomed font high."""
    (ax, ay), (bx, by) = zoomed_point(origin, zoom, *a), zoomed_point(origin, zoom, *b)
    return (ax + bx) // 2, ay + 1 + int(12 * zoom) // 2


def pipe_length_shown(s, main, point, label):
    """The pipe dialog opened by a double-click at the point: the text of its
    length field; the dialog stays open."""
    known = {w.id for w in s.windows()}
    clicks(s, point, 2, 80)
    dialog = wait_for(f"the dialog of {label}", lambda: window_titled(s, r"^Pipe edit$", known))
    s.focus(dialog)
    length = wait_for("the pipe dialog's length field", lambda: next(iter(
        edit_fields(s.picture(label), dialog.x, dialog.y, dialog.x + dialog.w, dialog.y + dialog.h)), None))
    return dialog, length, read_edit(s, length)


def close_pipe_dialog(s, dialog, key):
    s.key(key)
    wait_for("the pipe dialog to close", lambda: all(w.id != dialog.id for w in s.windows()))


def case_zoomed_pipe(s):
    """Zoomed out with the page's "-" button twice (81 %): a double-click on
    the line of the demo's pipe (3), between BJ-01 and BJ-02, opens pipe (3)'s
    dialog (its 3.0 m, not the 5.0 m of pipe (5) on the same line further
    right), and 8.5 is typed there and OK. Zoomed in with "+" four times
    (119 %): a double-click on pipe (4)'s length label shows its own 5.0 m,
    one on pipe (3)'s label the 8.5 typed into it."""
    main = start_demo(s)
    page_left = demo_tree(s, main)
    origin = editor_origin(s, main, page_left)
    # The zoom buttons left and right of the slider, top right of the page.
    minus, plus = (main.x + main.w - 124, main.y + 20), (main.x + main.w - 28, main.y + 20)
    for _ in range(2):
        s.click(*minus)
    zoom = 0.9 * 0.9
    line3 = zoomed_point(origin, zoom, 278, 151)
    wait_for("the tree drawn at 81 %", lambda: max(pixel(s.picture("zoom-81"), *line3)) < 0x60 or None, interval=0.5)
    dialog, length, shown = pipe_length_shown(s, main, line3, "pipe-3-dialog")
    check(shown.replace(",", ".").startswith("3"), f"pipe (3)'s double-click showed a length of {shown}")
    type_into(s, length, "8.5")
    close_pipe_dialog(s, dialog, "Return")
    for _ in range(4):
        s.click(*plus)
    zoom *= 1.1 ** 4
    line3 = zoomed_point(origin, zoom, 278, 151)
    wait_for("the tree drawn at 119 %", lambda: max(pixel(s.picture("zoom-119"), *line3)) < 0x60 or None,
             interval=0.5)
    # Pipe (4), IDU2's: its longest segment from x 403 to 508 at y 218.
    dialog, _, shown = pipe_length_shown(s, main, length_label(origin, zoom, (403, 218), (508, 218)), "pipe-4-dialog")
    check(shown.replace(",", ".").startswith("5"), f"pipe (4)'s double-click showed a length of {shown}")
    close_pipe_dialog(s, dialog, "Escape")
    dialog, _, shown = pipe_length_shown(s, main, length_label(origin, zoom, (218, 151), (338, 151)), "pipe-3-again")
    check(shown.replace(",", ".").startswith("8.5"), f"pipe (3) opened again showed a length of {shown}")
    close_pipe_dialog(s, dialog, "Escape")


def case_one_question(s):
    """MAIN > Close asks whether to save; the main window's close box pressed
    while the question waits brings that question forward instead of asking
    a second time. Cancel answers it, and the main window takes clicks again
    (its MAIN menu opens): no other question waited behind it."""
    main = start_demo(s)
    main_menu_command(s, main, 7, "Close", opens=False)
    question = wait_for("the question whether to save", lambda: s.window_named(r"^Warning$"))
    s.focus(question)
    s.picture("one-question")
    s.click(main.x + main.w - 8, main.y - 10)  # the window manager's close box of the main window
    s.focus(question)
    s.picture("one-question-close-box")
    questions = [w for w in s.windows() if w.name == "Warning"]
    check(len(questions) == 1, f"the close box brought {len(questions)} questions")
    check(s.windows()[-1].id == question.id, "the question is not on top after the close box")
    s.key("Escape")  # Cancel
    wait_for("the question to close", lambda: all(w.id != question.id for w in s.windows()))
    check(s.window_named(r"^Warning$") is None, "a second question waited behind the first")
    _, main_button, _ = nav_rects(main)
    menu = opened_popup(s, centre(main_button), "the MAIN menu")
    s.picture("one-question-answered")
    s.key("Escape")
    wait_for("the menu to close", lambda: all(w.id != menu.id for w in s.windows()))
    check(s.alive(), "the program ended")


def type_fast(s, point, text):
    """A fast typist's text (xdotool, 20 ms a key) into the field at the point."""
    s.click(*point)
    s.key("ctrl+a")
    s.x("xdotool", "type", "--delay", "20", text)


FAST_PROJECT_NAME = "Quick brown fox, Быстрая лиса съела ёжика 2026"
FAST_IDU_NAME = "Зал-7 Hall ёж"


def case_fast_typing(s):
    """A fast typist (20 ms a key) whose keyboard holds a Russian layout beside
    the English one types Latin and Cyrillic letters into the project's name
    and into IDU1's name in its dialog: every character arrives; saved and
    opened again, both names come back as typed."""
    main = start_demo(s)
    s.x("setxkbmap", "-layout", "us,ru")
    try:
        left, _ = project_fields(s, main)
        type_fast(s, left[0], FAST_PROJECT_NAME)
        typed = read_edit(s, left[0])
        check(typed == FAST_PROJECT_NAME, f"the project's name reads {typed!r} after fast typing")
        s.picture("fast-typing-project")
        dialog, picture = idu_dialog(s, main, "fast-typing-idu-dialog")
        name = idu_name_field(picture, dialog)
        type_fast(s, name, FAST_IDU_NAME)
        typed = read_edit(s, name)
        check(typed == FAST_IDU_NAME, f"IDU1's name reads {typed!r} after fast typing")
        s.picture("fast-typing-idu")
        s.click(dialog.x + 448, dialog.y + 476)  # Ok
        wait_for("IDU1's dialog to close", lambda: all(w.id != dialog.id for w in s.windows()))
    finally:
        s.x("setxkbmap", "-layout", "us")
    path = os.path.join(s.folder, "Projects", "Typed.vrf")

    def titled():
        return f"[{FAST_PROJECT_NAME}] - [{path}]" in title(s, main)

    save_project_as(s, main, path, "fast-typing-saved", titled)
    open_project(s, main, path, "fast-typing-", titled)
    rects, _, _ = nav_rects(main)
    s.click(*centre(rects[0]))  # the project page
    left, _ = project_fields(s, main)
    check(read_edit(s, left[0]) == FAST_PROJECT_NAME, "the reopened project's name is not as typed")
    dialog, picture = idu_dialog(s, main, "fast-typing-reopened-idu")
    reread = read_edit(s, idu_name_field(picture, dialog))
    check(reread == FAST_IDU_NAME, f"IDU1's name reads {reread!r} in the reopened project")
    s.key("Escape")
    wait_for("IDU1's dialog to close", lambda: all(w.id != dialog.id for w in s.windows()))


def edit_fields(picture, x0, y0, x1, y1):
    """The middles of the edit fields in a rectangle (white runs of 60 to 250
    pixels between borders), from the top down."""
    white = b"\xff\xff\xff"
    found = []
    for y in range(y0, y1, 2):
        run, start = 0, x0
        for x in range(x0, x1 + 1):
            if x < x1 and pixel(picture, x, y) == white:
                if run == 0:
                    start = x
                run += 1
                continue
            # An edit's border on both sides (darker than the page behind it).
            if 60 <= run <= 250 and start > x0 and x < x1 and max(pixel(picture, start - 1, y)) < 0xD8 \
                    and max(pixel(picture, x, y)) < 0xD8:
                middle = start + run // 2
                if not any(abs(start - fs) < 150 and 0 <= y - fy < 24 for fs, fy, _ in found):
                    found.append((start, y, middle))
            run = 0
    return [(middle, y + 6) for _, y, middle in found]


def copied(s, *keys, empty="-"):
    """What the keys copy (ctrl+c after any keys given) from the window that has
    the keyboard; the clipboard holds `empty` before, so an old copy is never read."""
    subprocess.run(["xclip", "-selection", "clipboard", "-l", "1", "-i"], input=empty.encode(), env=s.env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
    s.key(*keys, "ctrl+c")
    return s.x("xclip", "-o", "-selection", "clipboard")


def read_edit(s, point):
    """The text of the edit at the point, as a person copies it."""
    empty = "(nothing was copied)"
    s.click(*point)
    text = copied(s, "ctrl+a", empty=empty).strip()
    return "" if text == empty else text


def main_menu_command(s, main, downs, label, opens=True):
    """MAIN of the main window: its File menu; picks the item by the keyboard and,
    when the command opens a window, returns it (once it is up)."""
    _, main_button, _ = nav_rects(main)
    before = {w.id for w in s.windows()}
    s.click(*centre(main_button))
    menu = wait_for(f"the {label} menu", lambda: next((w for w in s.windows() if w.id not in before), None))
    s.key(*(["Down"] * downs), "Return")
    wait_for("the menu to close", lambda: all(w.id != menu.id for w in s.windows()))
    if opens:
        return wait_for(f"the window of {label}", lambda: next((w for w in s.boxes(main) if w.id not in before), None))
    return None


def type_into(s, point, text):
    s.click(*point)
    s.key("ctrl+a")
    s.x("xdotool", "type", "--delay", "40", text)


def save_project_as(s, main, path, label, titled):
    """MAIN > Save As to the path; waits for the file and for titled() (the
    title naming it), the boxes on the way answered."""
    save = main_menu_command(s, main, 4, "Save As")
    choose_file(s, save, path)
    answer_boxes(s, main, label, f"the file {path} in the title", lambda: os.path.exists(path) and titled())


def open_project(s, main, path, label, titled):
    """MAIN > Open of the path: a project with systems is asked whether to save
    first (Yes keeps it); then the file dialog. Waits for titled() (the title
    naming the project and its file), the boxes on the way answered."""
    main_menu_command(s, main, 2, "Open", opens=False)
    opened = answer_boxes(s, main, label + "open", "the file dialog",
                          lambda: next((w for w in s.boxes(main) if is_file_dialog(w)), None))
    choose_file(s, opened, path)
    answer_boxes(s, main, label + "reopened", "the reopened project's name and file in the title", titled)


def project_fields(s, main):
    """The project page's edit fields: (left column from the top, right column from the top)."""
    p = s.picture("project-page")
    fields = edit_fields(p, main.x + 180, main.y, main.x + main.w, main.y + main.h * 2 // 3)
    split = (min(x for x, _ in fields) + max(x for x, _ in fields)) // 2
    return [f for f in fields if f[0] < split], [f for f in fields if f[0] >= split]


def case_fahrenheit_project(s):
    """Unit °F, New: the page shows °F values; Reference and Revision typed in
    are saved and come back when the file is opened again."""
    main = case_start_up(s)
    option = main_menu_command(s, main, 6, "Unit")
    s.focus(option)
    s.picture("option-dialog")
    s.key("Tab", "Tab", "Tab", "Home")
    s.picture("option-fahrenheit")
    s.key("Return")
    wait_for("the Option dialog to close", lambda: all(w.id != option.id for w in s.windows()))
    _, right = project_fields(s, main)
    value = float(read_edit(s, right[0]))
    check(60 <= value <= 100, f"the indoor dry bulb of the demo project reads {value} in °F")
    # New: the demo has systems, so it asks whether to save first (Yes saves the
    # demo's file); the new project has no file, so its title loses the path.
    demo = os.path.join(s.folder, "Projects", "Demo.vrf")
    main_menu_command(s, main, 1, "New", opens=False)
    answer_boxes(s, main, "new-project", "the new project's title without the demo's file",
                 lambda: "VRF selection software" in title(s, main) and f"[{demo}]" not in title(s, main))
    left, right = project_fields(s, main)
    value = float(read_edit(s, right[0]))
    check(60 <= value <= 100, f"the indoor dry bulb of the new project reads {value} in °F")
    type_into(s, left[0], "Real window")
    type_into(s, left[-2], "RW-7")
    type_into(s, left[-1], "C")
    path = os.path.join(s.folder, "Projects", "RealWindow.vrf")
    # The title names the file once it is written.
    save_project_as(s, main, path, "saved", lambda: f"[Real window] - [{path}]" in title(s, main))
    # Changed after the save, so that what the page and the title show after
    # the open can only have come from the file.
    type_into(s, left[0], "Not saved")
    type_into(s, left[-2], "XX-0")
    type_into(s, left[-1], "Z")
    wait_for("the changed name in the title", lambda: "[Not saved]" in title(s, main))
    open_project(s, main, path, "", lambda: f"[Real window] - [{path}]" in title(s, main))
    left, _ = project_fields(s, main)
    check(read_edit(s, left[0]) == "Real window", "the reopened project lost its name")
    check(read_edit(s, left[-2]) == "RW-7", "the reopened project lost its Reference")
    check(read_edit(s, left[-1]) == "C", "the reopened project lost its Revision")


# The diameter lines of the demo's first system's pipe labels on the piping
# page at zoom 1, from the page's left edge and the main window's top: pipes
# (1), (3), (5), (4) and (2).
DEMO_DIAMETER_LINES = [(76, 200, 160, 219), (232, 200, 315, 219), (401, 199, 484, 218), (408, 267, 491, 287),
                       (242, 352, 319, 373)]


def text_changed(before, after, rect, shift=12):
    """True when the text in a rectangle changed, not only moved sideways (a
    centred label moves when the line under it grows)."""
    x0, y0, x1, y1 = rect
    for dx in range(-shift, shift + 1):
        if all(pixel(before, x, y) == pixel(after, x + dx, y) for y in range(y0, y1) for x in range(x0, x1)):
            return False
    return True


def piping_page_settled(s, main, label):
    """Shows the piping page and waits until its tree is drawn to the end (two
    pictures alike); returns the picture and the page's left edge."""
    rects, _, _ = nav_rects(main)
    s.click(*centre(rects[1]))
    page_left = rects[0][2] + 10
    tree = (page_left + 40, main.y + 110, main.x + main.w * 2 // 3, main.y + 420)
    last = [None]

    def settled():
        p = s.picture(label)
        shown = len(p.colours(*tree)) >= 8
        same = shown and last[0] is not None and same_share(last[0], p, tree) == 1.0
        last[0] = p if shown else None
        return p if same else None

    return wait_for(f"the piping page ({label})", settled, interval=0.5), page_left


def case_english_units(s):
    """MAIN > Unit selection > the English preset on the demo's piping page:
    every pipe label's sizes change from millimetres to inches (none keeps
    its millimetres), in one diagram."""
    main = case_start_up(s)
    metric, page_left = piping_page_settled(s, main, "units-metric")
    option = main_menu_command(s, main, 6, "Unit")
    s.focus(option)
    # The preset list across the top of the unit group: its list opens, the
    # first entry (English) is taken.
    s.click(option.x + 150, option.y + 38)
    s.key("Up", "Return")
    s.picture("units-english-preset")
    s.key("Return")
    wait_for("the unit dialog to close", lambda: all(w.id != option.id for w in s.windows()))
    english, _ = piping_page_settled(s, main, "units-english")
    for n, (x0, y0, x1, y1) in enumerate(DEMO_DIAMETER_LINES):
        box = (page_left + x0, main.y + y0, page_left + x1, main.y + y1)
        check(drawn(metric, *box), f"pipe label {n + 1} shows no sizes on the metric page")
        check(text_changed(metric, english, box), f"pipe label {n + 1} kept its millimetres after the English units")


def choose_preset(s, main, downs, label):
    """MAIN > Unit selection: the preset list across the top of the unit group
    opened and the entry downs rows below English taken, then OK."""
    option = main_menu_command(s, main, 6, "Unit")
    s.focus(option)
    s.click(option.x + 150, option.y + 38)
    s.key("Up", *(["Down"] * downs), "Return")
    s.picture(f"{label}-preset")
    s.key("Return")
    wait_for("the unit dialog to close", lambda: all(w.id != option.id for w in s.windows()))


# Where the piping page lays the demo's first outdoor unit out at zoom 1, from
# the page's left edge and the main window's top.
DEMO_OUTDOOR_UNIT = (72, 146)


def outdoor_dialog(s, main, label):
    """The dialog of the demo's first outdoor unit, opened by a double click on
    its symbol and painted; returns the dialog and its picture."""
    _, page_left = piping_page_settled(s, main, f"{label}-page")
    before = {w.id for w in s.windows()}
    clicks(s, (page_left + DEMO_OUTDOOR_UNIT[0], main.y + DEMO_OUTDOOR_UNIT[1]), 2, 80)
    dialog = wait_for("the outdoor unit's dialog",
                      lambda: next((w for w in s.windows() if w.id not in before and "ODU" in w.name), None))
    s.focus(dialog)
    last = [None]

    def painted():
        p = s.picture(label)
        area = (dialog.x, dialog.y, dialog.x + dialog.w, dialog.y + dialog.h)
        same = last[0] is not None and len(p.colours(*area)) >= 8 and same_share(last[0], p, area) == 1.0
        last[0] = p
        return p if same else None

    return dialog, wait_for(f"the outdoor unit's dialog painted ({label})", painted, interval=0.5)


def water_rect(dialog):
    """The dialog's water values: its lowest group, across the whole width."""
    return (dialog.x + 8, dialog.y + dialog.h * 86 // 100, dialog.x + dialog.w - 8, dialog.y + dialog.h - 8)


def case_ok_unchanged(s):
    """The metric preset: the demo's outdoor unit shows its water flows
    (45 L/min, 0.75 L/s) and its height (3 m); the English preset, the
    outdoor unit's dialog closed with its OK as it stands (the flows shown in
    CFM, the height in feet); the metric preset again: the dialog shows the
    water flows and the height as before (OK took back no value it showed)."""
    main = case_start_up(s)
    choose_preset(s, main, 1, "metric")
    dialog, metric = outdoor_dialog(s, main, "outdoor-metric")
    fields = edit_fields(metric, dialog.x, dialog.y, dialog.x + dialog.w, dialog.y + dialog.h)
    check(fields, "the outdoor unit's dialog shows no edit field")
    height_field = max(fields, key=lambda f: f[0])  # the height, right of the list
    height = read_edit(s, height_field)
    check(height == "3.0", f"the outdoor unit's height reads {height!r} in metres, not 3.0")
    s.key("Escape")
    wait_for("the dialog to close", lambda: all(w.id != dialog.id for w in s.windows()))

    choose_preset(s, main, 0, "english")
    dialog, english = outdoor_dialog(s, main, "outdoor-english")
    height = read_edit(s, height_field)
    check(height == "9.843", f"3 m reads {height!r} in feet, not 9.843 (9.8 ft would be 2.987 m)")
    s.focus(dialog)
    s.key("Return")  # OK, the default button
    wait_for("the dialog to close on OK", lambda: all(w.id != dialog.id for w in s.windows()))

    choose_preset(s, main, 1, "metric-again")
    dialog, again = outdoor_dialog(s, main, "outdoor-metric-again")
    check(same_share(metric, again, water_rect(dialog)) == 1.0,
          "the water values of the outdoor unit changed after its OK in the English units")
    height = read_edit(s, height_field)
    check(height == "3.0", f"the outdoor unit's height reads {height!r} after its OK in feet, not 3.0")
    s.key("Escape")


def pick_language(s, b_options, downs, label):
    """The start window's OPTIONS > Language (the list: English, Russian,
    German), the language downs rows below English, answered with Return."""
    before = {w.id for w in s.windows()}
    s.click(*b_options)
    menu = wait_for("the options menu", lambda: next((w for w in s.windows() if w.id not in before), None))
    s.key("Down", "Down", "Return")  # Unit, Language
    chooser = wait_for("the language dialog", lambda: next((w for w in s.windows() if w.id not in before
                                                            and w.id != menu.id and w.w > 1), None))
    s.focus(chooser)
    s.key(*(["Down"] * downs))
    s.picture(label)
    s.key("Return")
    wait_for("the language dialog to close", lambda: all(w.id != chooser.id for w in s.windows()))


def choose_language_at_start(s, main, downs, label):
    """The language chosen at the start window; returns the translated start window's picture."""
    picture = start_window_shown(s, main, label + "-start")
    _, b_options, _ = start_window_buttons(picture, main)
    pick_language(s, b_options, downs, label + "-language")
    return start_window_shown(s, main, label + "-start-translated")


def settle_calculation(s, main, page_left, label):
    """Waits for a calculation of the piping page to end: its notices answered,
    no progress window, the page alike in two pictures."""
    tree = (page_left + 40, main.y + 110, main.x + main.w * 2 // 3, main.y + 420)
    last = [None]

    def calculated():
        box = message_box(s, main)
        if box is not None:
            s.picture(f"{label}-notice")
            answer_with_return(s, box)
            last[0] = None
            return None
        if any(w.name in PROGRESS_TITLES for w in s.windows()):
            last[0] = None
            return None
        p = s.picture(label)
        same = last[0] is not None and same_share(last[0], p, tree) == 1.0
        last[0] = p
        return p if same else None

    return wait_for(f"the calculation ({label})", calculated, interval=0.5)


def calculate_with_result_window(s, main, page_left, label):
    """The system manager's Calculate on the piping page: its notices
    answered, the page once its progress window has gone and two pictures are
    alike; then More, and the result window beside the page once it is
    painted. Returns (the picture, the result window); More again closes it."""
    s.click(main.x + main.w - 201, main.y + main.h - 74)
    settle_calculation(s, main, page_left, label + "-piping-calculated")
    known = {w.id for w in s.windows()}
    s.click(main.x + main.w - 71, main.y + main.h - 74)
    result = wait_for("the result window", lambda: next((w for w in s.windows() if w.id not in known and w.h > 100),
                                                        None))
    shown = [None]

    def painted():
        # The window can be on the screen a moment before it is painted.
        p = s.picture(label + "-result-window")
        area = (result.x, result.y, result.x + result.w, result.y + result.h)
        same = shown[0] is not None and len(p.colours(*area)) >= 3 and same_share(shown[0], p, area) == 1.0
        shown[0] = p
        return p if same else None

    return wait_for("the result window painted", painted, interval=0.5), result


def message_box(s, main):
    """A box of the program over the main window (its caption is the
    program's name in the chosen language; the progress window of a
    calculation goes by itself)."""
    return next((w for w in s.boxes(main) if not s.is_popup(w) and w.name not in PROGRESS_TITLES), None)


def walk_in_language(s, downs, label, on_page=None):
    """A person who reads the language: chooses it at the start window, opens
    the demo, and looks at every page on the way to the results, at the
    dialogs of the unit settings and of the outdoor unit, and at the piping
    page after the calculation with its result window. Every picture is
    kept for a person to look at (the layout test measures each text).
    on_page(main, name), when given, is called on each page reached."""
    answer_version_dialog(s)
    main = main_window(s)
    picture = choose_language_at_start(s, main, downs, label)
    b_main, _, _ = start_window_buttons(picture, main)
    dialog, _ = open_file_dialog(s, main, b_main, label + "-open")
    choose_file(s, dialog, os.path.join(s.folder, "Projects", "Demo.vrf"))
    answer_boxes(s, main, label + "-opened", "the demo's file in the title", lambda: "Demo.vrf" in title(s, main))
    s.picture(label + "-project")
    if on_page:
        on_page(main, "project")
    option = main_menu_command(s, main, 6, "Unit")
    s.focus(option)
    s.picture(label + "-unit-dialog")
    close(s, option)
    _, page_left = piping_page_settled(s, main, label + "-piping")
    if on_page:
        on_page(main, "piping")
    # The outdoor unit's dialog: a double click on its symbol.
    before = {w.id for w in s.windows()}
    s.x("xdotool", "mousemove", str(page_left + 72), str(main.y + 146))
    s.x("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
    odu = wait_for("the outdoor unit's dialog", lambda: next((w for w in s.boxes(main) if w.id not in before), None))
    s.picture(label + "-outdoor-dialog")
    close(s, odu)
    rects, _, _ = nav_rects(main)
    next_button = (main.x + main.w - 160, main.y + main.h - 50, main.x + main.w - 20, main.y + main.h - 10)
    _, result = calculate_with_result_window(s, main, page_left, label)
    s.click(main.x + main.w - 71, main.y + main.h - 74)
    wait_for("the result window to go", lambda: all(w.id != result.id for w in s.windows()))

    for step, page in ((5, "controller"), (6, "wiring"), (7, "results")):
        s.click(*centre(next_button))

        def arrived():
            box = message_box(s, main)
            if box is not None:
                s.picture(f"{label}-notice-before-{page}")
                answer_with_return(s, box)
                return None
            p = s.picture(f"{label}-{page}")
            return p if has_arrow(p, rects[step]) else None

        wait_for(f"the {page} page", arrived, interval=0.5)
        if on_page:
            on_page(main, page)


# The progress window's title in English, German and Russian.
PROGRESS_TITLES = ("Progress", "Fortschritt", "Выполнение")


def answer_with_return(s, box, tries=5):
    """Return on a box that has the keyboard, again while the box stays (a
    progress window may take the keyboard a moment while the box comes up)."""
    for attempt in range(tries):
        s.focus(box)
        s.key("Return")
        try:
            wait_for("the box to close", lambda: all(w.id != box.id for w in s.windows()), timeout=5)
            return
        except Failure:
            if attempt == tries - 1:
                raise


def case_russian_restart(s):
    """Russian chosen at the start window, the demo opened, the program
    closed and started again: the database version choice, shown before the
    design library reads its texts, speaks Russian (its title, as the window
    names itself; its buttons in its picture)."""
    answer_version_dialog(s)
    main = main_window(s)
    picture = choose_language_at_start(s, main, 1, "russian")
    b_main, _, _ = start_window_buttons(picture, main)
    dialog, _ = open_file_dialog(s, main, b_main, "russian-open")
    choose_file(s, dialog, os.path.join(s.folder, "Projects", "Demo.vrf"))
    answer_boxes(s, main, "russian-opened", "the demo's file in the title", lambda: "Demo.vrf" in title(s, main))

    def russian_version(again, version):
        again.picture("version-dialog-russian")
        check(version.name == "Выбор версии базы данных", f"the version dialog's title is {version.name!r}")

    close_and_start_again(s, main, [], on_version=russian_version).close()


def case_german_walk(s):
    walk_in_language(s, 2, "german")


def case_russian_walk(s):
    walk_in_language(s, 1, "russian")


def title(s, main):
    """The main window's title as it is now."""
    return next((w.name for w in s.windows() if w.id == main.id), "")


def is_file_dialog(window):
    return window is not None and window.w > 500


def choose_file(s, dialog, path):
    s.focus(dialog)
    s.picture("file-dialog")
    s.x("xdotool", "type", "--delay", "20", path)
    s.key("Return")
    wait_for("the file dialog to close", lambda: all(w.id != dialog.id for w in s.windows()))


def answer_boxes(s, main, label, what, done, most=5):
    """Answers with Enter the boxes a step shows (each on screen, with the
    keyboard; the default answer taken) until done() holds with no box up but
    the window done() returns; returns done()'s value. done() is what the
    program does after the last box the step may show (a title set as its
    command ends, the window it opens), so no box comes once it holds."""
    answered = [0]

    def step():
        # A file dialog's completion list may outlive the dialog a moment: no box.
        boxes = [b for b in s.boxes(main) if not s.is_popup(b)]
        value = done()  # after the boxes: a window done() returns is never taken for a box
        boxes = [b for b in boxes if b.id != getattr(value, "id", None)]
        if value and not boxes:
            return value
        if not boxes:
            return None
        box = boxes[-1]
        s.picture(f"{label}-box")
        if s.motif_hints(box) is None and all(w.id != box.id for w in s.windows()):
            return None  # a window that closed by itself (a note shown while a file is read) before it was looked at
        check(answered[0] < most, f"the step of {label} showed more than {most} boxes")
        is_dialog_frame(s, box, f"the box after {label} ({box.name})")
        s.focus(box)
        s.key("Return")
        wait_for("the box to close", lambda: all(w.id != box.id for w in s.windows()))
        answered[0] += 1
        return None

    return wait_for(f"{what} (after {label}, its boxes answered)", step)


def drag(s, start, end):
    """A press, moves in ten steps and the release, as a hand drags."""
    s.x("xdotool", "mousemove", str(start[0]), str(start[1]))
    s.x("xdotool", "mousedown", "1")
    for k in range(1, 11):
        s.x("xdotool", "mousemove", str(start[0] + (end[0] - start[0]) * k // 10),
            str(start[1] + (end[1] - start[1]) * k // 10))
    s.x("xdotool", "mouseup", "1")


def double_click(s, point):
    s.x("xdotool", "mousemove", str(point[0]), str(point[1]))
    s.x("xdotool", "click", "--repeat", "2", "--delay", "80", "1")


def window_titled(s, pattern, known=()):
    return next((w for w in s.windows() if re.search(pattern, w.name) and w.id not in known and w.h > 40), None)


def dxf_entities(path, kind):
    """The block names of the drawing's inserts ("INSERT") or its texts
    ("TEXT"), one per entity, as ezdxf (Debian's) reads them."""
    script = ("import sys, ezdxf\nfor e in ezdxf.readfile(sys.argv[1]).modelspace().query(sys.argv[2]):\n"
              "    print(e.dxf.name if sys.argv[2] == 'INSERT' else e.dxf.text)")
    result = subprocess.run(["/usr/bin/python3", "-c", script, path, kind], capture_output=True, text=True,
                            timeout=120, cwd="/")
    check(result.returncode == 0, f"ezdxf could not read {path}: {result.stderr}")
    return result.stdout.splitlines()


def close_and_start_again(s, main, args, environment=None, on_version=None):
    """MAIN > Close, the question whether to save answered Yes, the program's
    end; then the program started again with the arguments (and the
    environment's variables besides the session's), its database version
    asked for again (the frame is checked at the first start; on_version(the
    new session, the dialog), when given, looks at it first) and answered.
    Returns the new session."""
    main_menu_command(s, main, 7, "Close", opens=False)

    def ended():
        if not s.alive():
            return True
        box = next((b for b in s.boxes(main) if not s.is_popup(b)), None)
        if box is not None:
            s.picture("close-box")
            s.focus(box)
            s.key("Return")
        return None

    wait_for("the program to end", ended, interval=0.5)
    s.close()
    again = Session(s.display, s.folder, s.output, s.name + "-reopened", args, environment=environment)
    try:
        version = wait_for("the version dialog", lambda: again.top())
        if on_version:
            on_version(again, version)
        again.focus(version)
        again.key("Return")
    except Exception:
        again.close()
        raise
    return again


def new_design(s, outdoor_row, family_downs=0):
    """From a program started without a project: New project, NEXT, OK for the
    new system's name (its family that many entries below the first), the
    outdoor unit chosen in its dialog (a double click on its box, the model's
    row from the top, OK). Returns the main window, the piping page's left
    edge, the NEXT button and the picture of the new system."""
    case_start_window_new(s)
    main = main_window(s)
    rects, _, _ = nav_rects(main)
    page_left = rects[0][2] + 10
    next_button = (main.x + main.w - 160, main.y + main.h - 50, main.x + main.w - 20, main.y + main.h - 10)
    s.click(*centre(next_button))
    name = wait_for("the new system's name", lambda: window_titled(s, r"name of new system"))
    s.picture("system-name")
    s.focus(name)
    choose_family(s, family_downs)
    s.key("Return")
    wait_for("the name dialog to close", lambda: all(w.id != name.id for w in s.windows()))
    tree = (page_left, main.y + 90, main.x + main.w * 3 // 4, main.y + 470)
    new = wait_for("the new system's outdoor unit",
                   lambda: (lambda p: p if len(p.colours(*tree)) >= 3 else None)(s.picture("new-system")), interval=0.5)
    double_click(s, (page_left + 72, main.y + 146))
    odu = wait_for("the outdoor unit's dialog", lambda: window_titled(s, r"ODU Selection"))
    s.picture("outdoor-dialog")
    s.click(odu.x + 72, odu.y + 65 + 13 * outdoor_row)  # the rows are 13 pixels high
    s.click(odu.x + 588, odu.y + 375)
    wait_for("the outdoor unit's dialog to close", lambda: all(w.id != odu.id for w in s.windows()))
    return main, page_left, next_button, new


def choose_family(s, downs):
    """In the new system's name dialog, its name edit having the keyboard: the
    family combo (the next control) moved that many entries down."""
    if downs:
        s.key("Tab")
        s.key(*(["Down"] * downs))
        s.picture("system-family")


def drop_on_tree(s, picture, target, label, unit):
    """A palette picture dragged onto the tree; a unit's model chosen in its
    dialog (WAL-56, the last row); waits until the tree shows it."""
    known = {w.id for w in s.windows()}
    before = s.picture(f"before-{label}")
    drag(s, picture, target)
    if unit:
        dialog = wait_for(f"the dialog of {label}", lambda: window_titled(s, r"IDU edit", known))
        s.picture(f"{label}-dialog")
        s.click(dialog.x + 86, dialog.y + 115)  # WAL-56, the last row
        s.click(dialog.x + 448, dialog.y + 476)  # Ok
        wait_for(f"the dialog of {label} to close", lambda: all(w.id != dialog.id for w in s.windows()))
    around = (target[0] - 30, target[1] - 15, target[0] + 30, target[1] + 15)
    wait_for(f"{label} on the tree", lambda: not same_share(before, s.picture(label), around) >= 0.98 or None,
             interval=0.5)


def three_joints(s, main, page_left, joint, wall, first_branch):
    """The tree of a first design, by drops from the palette: a joint on the
    outdoor unit, a second on its main outlet, on its branch outlet what
    first_branch names (picture, label, whether a unit's dialog comes), a third
    joint on the second's main outlet, wall units on its two outlets and on the
    second joint's branch outlet."""
    x = page_left
    drop_on_tree(s, joint, (x + 182, main.y + 226), "joint-1", False)
    drop_on_tree(s, joint, (x + 353, main.y + 223), "joint-2", False)
    drop_on_tree(s, first_branch[0], (x + 353, main.y + 378), first_branch[1], first_branch[2])
    drop_on_tree(s, joint, (x + 523, main.y + 222), "joint-3", False)
    drop_on_tree(s, wall, (x + 693, main.y + 290), "unit-2", True)
    drop_on_tree(s, wall, (x + 693, main.y + 220), "unit-3", True)
    drop_on_tree(s, wall, (x + 523, main.y + 376), "unit-4", True)


def case_drawn_project(s):
    """A person's first design, drawn by hand: the program started without a
    project, New project, NEXT, OK for System1, the outdoor unit chosen in its
    dialog (a double click on its box), three joints and four wall units
    dragged from the palette (each unit's model chosen in its dialog), a pipe's
    length typed in its dialog, Save As, Close. Started again on the file, the
    piping page shows the same tree with its four units, and the drafting
    program draws four indoor units in the piping and in the wiring drawing."""
    main, page_left, _, new = new_design(s, 0)  # HPX-224
    tree = (page_left, main.y + 90, main.x + main.w * 3 // 4, main.y + 470)
    manager_texts = (main.x + main.w - 255, main.y + main.h - 130, main.x + main.w - 10, main.y + main.h - 105)

    # The palette: the joint first, the wall units after it (the AHU kit
    # goes once the outdoor unit allows none).
    joint = (page_left + 31, main.y + 31)
    wall = (page_left + 107, main.y + 28)

    x = page_left
    three_joints(s, main, page_left, joint, wall, (wall, "unit-1", True))
    # The pipe to the first unit: 12.5 m in its dialog.
    double_click(s, (x + 261, main.y + 443))
    pipe = wait_for("the pipe's dialog", lambda: window_titled(s, r"^Pipe edit$"))
    s.picture("pipe-dialog")
    type_into(s, (pipe.x + 250, pipe.y + 46), "12.5")
    s.click(pipe.x + 208, pipe.y + 222)
    wait_for("the pipe's dialog to close", lambda: all(w.id != pipe.id for w in s.windows()))
    s.click(main.x + main.w // 2, main.y + main.h - 200)  # away from the tree: no symbol selected
    drawn_tree = wait_for("the drawn tree", lambda: s.picture("drawn"), interval=0.5)

    path = os.path.join(s.folder, "Projects", "Drawn.vrf")
    save_project_as(s, main, path, "saved", lambda: f"[{path}]" in title(s, main))
    again = close_and_start_again(s, main, [path])
    try:
        main = wait_for(f"the file {path} in the title", lambda: next((w for w in again.windows()
                                                                       if f"[{path}]" in w.name), None))
        rects, _, _ = nav_rects(main)
        again.click(*centre(rects[1]))

        def same_tree():
            p = again.picture("reopened")
            return p if same_share(drawn_tree, p, tree) >= 0.97 else None

        reopened = wait_for("the drawn tree on the reopened piping page", same_tree, interval=0.5)
        # "IDU quantity: 4/..." where the new system showed 0/0.
        check(region_changed(new, reopened, manager_texts), "the system manager's IDU quantity did not change")
    finally:
        again.close()

    # The drafting program on the saved file (as the CAD command starts it), in
    # its smoke mode: the first system's piping and wiring drawings.
    chooser = os.path.join(s.output, f"{s.name}-chooser.png")
    env = dict(s.env, DRAWMILL_SMOKE=chooser, QT_QPA_PLATFORM="offscreen")
    result = subprocess.run([os.path.join(s.folder, "Drawmill"), path], cwd=s.folder, env=env, capture_output=True,
                            text=True, timeout=300)
    check(result.returncode == 0, f"the drafting program failed: {result.stdout} {result.stderr}")
    folder = os.path.dirname(path)
    piping = os.path.join(folder, "drawn_System1_piping diagram.dxf")
    wiring = os.path.join(folder, "drawn_System1_wiring diagram.dxf")
    for drawing in (piping, wiring):
        shutil.copy2(drawing, os.path.join(s.output, f"{s.name}-{os.path.basename(drawing)}"))
    units = [n for n in dxf_entities(piping, "INSERT") if n.startswith("idu")]
    check(len(units) == 4, f"the piping drawing holds {len(units)} indoor-unit blocks: {units}")
    # The wiring drawing names each unit and its model.
    texts = dxf_entities(wiring, "TEXT")
    check(sorted(t for t in texts if re.fullmatch(r"IDU\d+", t)) == ["IDU1", "IDU2", "IDU3", "IDU4"]
          and texts.count("WAL-56") == 4, f"the wiring drawing does not hold the four units: {texts}")


def has_arrow(picture, rect):
    """The current step's arrow: orange pixels in its button."""
    return any(c[0] > 200 and 90 < c[1] < 190 and c[2] < 90 for c in picture.colours(*rect))


def tick_pixels(picture, rect):
    """The green pixels of a tick in a rectangle."""
    return sum(1 for c in picture.colours(*rect) if c[1] > c[0] + 40 and c[1] > c[2] + 40)


def program_box(s):
    return next((w for w in s.windows() if re.fullmatch(r"VRF selection software V[\d.]+", w.name)), None)


def next_to_step(s, main, step, label):
    """NEXT (drawn at the bottom right) until the step's button shows the
    arrow; the notices on the way, each on the screen, answered with Enter."""
    rects, _, _ = nav_rects(main)
    # NEXT: 140 wide, its right edge 20 pixels left of the window's, 50 above the bottom.
    next_button = (main.x + main.w - 160, main.y + main.h - 50, main.x + main.w - 20, main.y + main.h - 10)
    check(drawn(s.picture(f"before-{label}"), *next_button), f"NEXT is not shown before the {label} page")
    s.click(*centre(next_button))

    def arrived():
        box = program_box(s)
        if box is not None:
            s.picture(f"notice-before-{label}")
            check(box.inside_screen(), f"a notice before the {label} page lies outside the screen: {box}")
            s.focus(box)
            s.key("Return")
            wait_for("the notice to close", lambda: all(w.id != box.id for w in s.windows()))
            return None
        p = s.picture(label)
        return p if has_arrow(p, rects[step]) else None

    return wait_for(f"the {label} page", arrived, interval=0.5)


def case_controller_quantity_refused(s):
    """The demo taken to its controller page; "abc" typed over the central
    controller's quantity (its grid's first row) and PIPING DRAWING clicked at
    once: the box that refuses "abc" comes over the page, and after Return the
    controller page stays with the quantity as it was."""
    main = start_demo(s)
    rects, _, _ = nav_rects(main)
    demo_tree(s, main)
    next_to_step(s, main, 5, "controller")
    quantity = (main.x + 980, main.y + 76)

    def cell_text():
        # Read as a person copies it from the cell's edit.
        double_click(s, quantity)
        s.key("ctrl+a", "ctrl+c")
        return s.x("xclip", "-o", "-selection", "clipboard").strip()

    before = cell_text()
    check(re.fullmatch(r"\d+", before) is not None, f"the central controller's quantity reads {before!r}")
    s.x("xdotool", "type", "--delay", "60", "abc")
    known = {w.id for w in s.windows()}
    s.click(*centre(rects[1]))
    box = wait_for("the box that refuses the quantity",
                   lambda: next((w for w in s.windows() if w.id not in known and w.h > 40), None))
    s.picture("controller-quantity-refused")
    s.focus(box)
    s.key("ctrl+c")
    text = s.x("xclip", "-o", "-selection", "clipboard")
    check('"abc" is not a number.' in text, f"the box says {text!r}")
    s.key("Return")
    wait_for("the box to close", lambda: all(w.id != box.id for w in s.windows()))
    after = wait_for("the controller page after the box",
                     lambda: (lambda p: p if has_arrow(p, rects[5]) and not has_arrow(p, rects[1]) else None)(
                         s.picture("controller-quantity-stays")), interval=0.5)
    check(after is not None and cell_text() == before, "the quantity's cell does not hold the quantity it had")
    s.key("Escape")


def case_reopen_result(s):
    """A project of two systems (the demo's) taken to the results by a
    person: on the controller page the central controller unticked and ticked
    again, which ticks its gateway with it, and the gateway's quantity typed
    0; NEXT to the wiring, CONTROLLER again and a click on the gateway's model;
    NEXT to the results; MAIN > Save; Close. Started again on the file: the
    steps keep their marks, RESULT reaches the results page without a box (the
    time it took is printed), and the controller page shows the central
    controller ticked and the gateway unticked."""
    main = start_demo(s)
    rects, _, _ = nav_rects(main)
    demo_tree(s, main)
    next_to_step(s, main, 5, "controller")
    # The tick cells of CCM-64 (first row of the central grid) and GTW-128
    # (first row of the gateways' grid, wide enough for the grid scrolled a
    # little to show a clicked cell whole), the gateway's model and quantity.
    central = (main.x + 762, main.y + 66, main.x + 782, main.y + 86)
    gateway = (main.x + 745, main.y + 545, main.x + 805, main.y + 565)
    gateway_model = (main.x + 880, main.y + 555)
    gateway_quantity = (main.x + 980, main.y + 555)
    s.click(*centre(central))
    s.click(*centre(central))
    wait_for("the gateway ticked with its central controller",
             lambda: tick_pixels(s.picture("gateway-ticked"), gateway) > 0 or None, interval=0.5)
    double_click(s, gateway_quantity)
    s.key("ctrl+a")
    s.x("xdotool", "type", "--delay", "60", "0")
    s.click(*gateway_model)  # the typing ends as the grid is clicked elsewhere
    chosen = wait_for("the gateway unticked", lambda: (lambda p: p if tick_pixels(p, gateway) == 0 else None)(
        s.picture("gateway-none")), interval=0.5)
    check(tick_pixels(chosen, central) > 0, "the central controller is not ticked before the save")
    next_to_step(s, main, 6, "wiring")
    s.click(*centre(rects[5]))
    wait_for("the controller page again", lambda: has_arrow(s.picture("controller-again"), rects[5]) or None,
             interval=0.5)
    s.click(*gateway_model)
    shown = wait_for("the controller page after the click", lambda: s.picture("gateway-model-clicked"))
    check(tick_pixels(shown, gateway) == 0, "a click on the gateway's model ticked it again")
    next_to_step(s, main, 6, "wiring")
    next_to_step(s, main, 7, "results")
    path = os.path.join(s.folder, "Projects", "Demo.vrf")
    before = os.path.getmtime(path)
    main_menu_command(s, main, 3, "Save", opens=False)
    answer_boxes(s, main, "saved", "the file written", lambda: os.path.getmtime(path) != before)
    again = close_and_start_again(s, main, ["Projects/Demo.vrf"])
    try:
        main = wait_for("the project in the title", lambda: again.window_named(r"\[Demo office\]"))
        rects, _, _ = nav_rects(main)
        opened = wait_for("the page buttons", lambda: (lambda p: p if all(drawn(p, *r) for r in rects) else None)(
            again.picture("reopened")), interval=0.5)
        # CONTROLLER, WIRING and RESULT can be pressed: their texts are drawn dark.
        for step, label in ((5, "CONTROLLER"), (6, "WIRING"), (7, "RESULT")):
            check(any(max(c) < 90 for c in opened.colours(*rects[step])), f"{label} is locked after the reopening")
        started = time.monotonic()
        again.click(*centre(rects[7]))
        # A picture of the screen takes a while here: the page showed after the
        # last picture without it was begun and before the first with it ended.
        looked = [0.0]

        def results():
            box = program_box(again)
            if box is not None:
                again.picture("result-box")
                raise Failure(f"RESULT showed a box ({box.name}) instead of the results")
            begun = time.monotonic() - started
            p = again.picture("results")
            if has_arrow(p, rects[7]):
                return time.monotonic() - started
            looked[0] = begun
            return None

        seen = wait_for("the results page after RESULT", results, timeout=120, interval=0.05)
        print(f"real-window: RESULT of the reopened project of two systems reached the results after "
              f"{looked[0]:.1f} to {seen:.1f} s")
        again.click(*centre(rects[5]))
        wait_for("the controller page", lambda: has_arrow(again.picture("controller-reopened"), rects[5]) or None,
                 interval=0.5)
        wait_for("the central controller's tick", lambda: tick_pixels(again.picture("controller-reopened"), central) > 0
                 or None, interval=0.5)
        check(tick_pixels(again.picture("controller-reopened"), gateway) == 0, "the gateway is ticked after the reopening")
    finally:
        again.close()


def case_keypad_enter_and_unchanged_open(s):
    """The keypad's Enter in IDU1's open fan-speed list acts as Return: the next
    speed is taken and the dialog stays open (Escape then cancels it, asking
    nothing). The demo saved under a new name and opened again, unchanged:
    MAIN > Open goes straight to the file dialog, with no offer to save first."""
    main = start_demo(s)
    dialog, _ = idu_dialog(s, main, "keypad-idu-dialog")
    fan = (dialog.x + 495, dialog.y + 353)
    face = (dialog.x + 425, dialog.y + 345, dialog.x + 490, dialog.y + 362)
    before = dark_pixels(s.picture("keypad-list-before"), face)
    check(before, "the fan speed shows no text")
    popup = opened_popup(s, fan, "the fan-speed list")
    s.key("Down", "KP_Enter")
    wait_for("the list to close", lambda: all(w.id != popup.id for w in s.windows()))
    check(any(w.id == dialog.id for w in s.windows()), "the keypad's Enter in the open list closed the dialog")
    no_exit_question(s, "the keypad's Enter in the open list")
    check(not same_text(dark_pixels(s.picture("keypad-list-taken"), face), before),
          "the keypad's Enter on the next item of the list left the fan speed as it was")
    s.key("Escape")
    wait_for("the dialog to close", lambda: all(w.id != dialog.id for w in s.windows()))
    no_exit_question(s, "Escape in the dialog")
    path = os.path.join(s.folder, "Projects", "Unchanged.vrf")

    def titled():
        return f"[{path}]" in title(s, main)

    save_project_as(s, main, path, "unchanged-saved", titled)
    open_project(s, main, path, "unchanged-", titled)
    main_menu_command(s, main, 2, "Open", opens=False)

    def file_dialog():
        for w in s.boxes(main):
            if is_file_dialog(w):
                return w
            if not s.is_popup(w):
                s.picture("unchanged-box")
                raise Failure(f"a box ({w.name}) came before the file dialog of an unchanged project")
        return None

    opened = wait_for("the file dialog, with no box before it", file_dialog)
    s.picture("unchanged-open")
    s.focus(opened)
    s.key("Escape")
    wait_for("the file dialog to close", lambda: all(w.id != opened.id for w in s.windows()))
    check(titled(), "the project is no longer the one opened after the file dialog was cancelled")


def box_text(s, box):
    """The text of a box that has the keyboard, copied as a person copies it."""
    s.focus(box)
    return copied(s)


def next_box(s, main, known, label):
    """The next box the program shows (not a progress window), once it has the keyboard."""
    def found():
        for w in s.windows():
            if w.id in known or w.id == main.id or w.w <= 1 or w.h <= 40 or w.name == "Progress" or s.is_popup(w):
                continue
            return w
        return None
    box = wait_for(f"the box of {label}", found, interval=0.3)
    s.picture(label)
    s.focus(box)
    return box


def case_ahu_zero(s):
    """A new design with an AHU kit whose AHU keeps the dialog's 0 kW, beside
    16.8 kW of wall units on a 28 kW outdoor unit: the outdoor unit shows its
    picture as soon as its dialog's OK is pressed; the system manager's
    Calculate shows a box that names the AHU and why the run failed; the
    result window says the run failed above its lines; NEXT refuses with the
    same box and one that names the system and the reason."""
    main, page_left, next_button, _ = new_design(s, 1)  # HPX-280
    rects, _, _ = nav_rects(main)
    # Its picture, not the dashed box of a unit without a model, with no other edit.
    symbol = (page_left + 51, main.y + 118, page_left + 96, main.y + 175)
    wait_for("the outdoor unit's picture after its dialog's OK",
             lambda: (lambda p: p if len(p.colours(*symbol)) >= 20 else None)(s.picture("outdoor-chosen")),
             interval=0.5)

    # The palette: the joint, the AHU kit (this outdoor unit takes one), the wall units.
    joint = (page_left + 31, main.y + 31)
    kit = (page_left + 106, main.y + 28)
    wall = (page_left + 200, main.y + 28)

    three_joints(s, main, page_left, joint, wall, (kit, "ahu-kit", False))
    s.click(main.x + main.w // 2, main.y + main.h - 200)  # away from the tree
    s.picture("drawn")

    # The system manager's Calculate.
    known = {w.id for w in s.windows()}
    s.click(main.x + main.w - 201, main.y + main.h - 74)
    box = next_box(s, main, known, "calculate-box")
    is_dialog_frame(s, box, "the box of the failed calculation")
    reason = "AHU-1: The AHU capacity 0.00 kW lies outside the range its AHU kits can serve"
    text = box_text(s, box)
    check(reason in text, f"the box does not name the AHU and the reason: {text!r}")
    s.key("Return")
    wait_for("the box to close", lambda: all(w.id != box.id for w in s.windows()))

    # More: the result window says the run failed, above the lines it wrote.
    known = {w.id for w in s.windows()}
    s.click(main.x + main.w - 71, main.y + main.h - 74)
    result = wait_for("the result window", lambda: next((w for w in s.windows() if w.id not in known and w.h > 100),
                                                        None))
    # The window can be on the screen a moment before it is painted.
    wait_for("the failure in red in the result window",
             lambda: red_pixels(s.picture("result-window"), result.x, result.y, result.x + result.w,
                                result.y + result.h) > 3, interval=0.5)
    s.click(result.x + result.w // 2, result.y + result.h // 2)
    shown = copied(s, "ctrl+a")
    check("The calculation failed:" in shown and reason in shown
          and shown.index(reason) < shown.index("Total refrigerant charge"),
          f"the result window does not say the run failed above its lines: {shown!r}")
    s.click(main.x + main.w - 71, main.y + main.h - 74)  # More again: the window goes
    wait_for("the result window to go", lambda: all(w.id != result.id for w in s.windows()))

    # NEXT: the calculation's box again, then the refusal naming the system.
    known = {w.id for w in s.windows()}
    s.click(*centre(next_button))
    box = next_box(s, main, known, "next-box")
    text = box_text(s, box)
    check(reason in text, f"NEXT's calculation box does not name the AHU: {text!r}")
    s.key("Return")
    wait_for("the box to close", lambda: all(w.id != box.id for w in s.windows()))
    box = next_box(s, main, known, "next-refusal")
    text = box_text(s, box)
    check("The piping calculation did not complete:" in text and "System1: " + reason in text,
          f"NEXT's refusal does not name the system and the reason: {text!r}")
    s.key("Return")
    wait_for("the refusal to close", lambda: all(w.id != box.id for w in s.windows()))
    # The piping page stays (the controller page did not come).
    p = s.picture("after-next")
    check(marked_button(p, rects) in (1, 2, 3, 4), "NEXT left the piping page although the calculation failed")


def result_total(s, main, label):
    """The system manager's Calculate, then More: the result window's "Total
    pipe length" line (its metres), read as a person copies it; the window is
    closed again."""
    known = {w.id for w in s.windows()}
    s.click(main.x + main.w - 201, main.y + main.h - 74)  # Calculate
    s.picture(f"{label}-calculated")
    s.click(main.x + main.w - 71, main.y + main.h - 74)  # More
    result = wait_for("the result window", lambda: next((w for w in s.windows() if w.id not in known and w.h > 100),
                                                        None))
    s.picture(f"{label}-result-window")
    s.click(result.x + result.w // 2, result.y + result.h // 2)
    shown = wait_for("the result window's lines", lambda: (lambda t: t if "Total pipe length" in t else None)(
        copied(s, "ctrl+a")), interval=0.5)
    check("The calculation failed" not in shown, f"the calculation failed: {shown!r}")
    found = re.search(r"Total pipe length: ([0-9.]+) m", shown)
    check(found is not None, f"the result window shows no total: {shown!r}")
    s.click(main.x + main.w - 71, main.y + main.h - 74)  # More again: the window goes
    wait_for("the result window to go", lambda: all(w.id != result.id for w in s.windows()))
    return float(found.group(1))


def kit_pipe_length(s, point, text, label):
    """The AHU kit's outgoing pipe: its dialog opened by a double click on the
    line, the length typed, OK."""
    double_click(s, point)
    pipe = wait_for("the pipe's dialog", lambda: window_titled(s, r"^Pipe edit$"))
    s.picture(f"{label}-dialog")
    type_into(s, (pipe.x + 250, pipe.y + 46), text)
    s.click(pipe.x + 208, pipe.y + 222)
    wait_for("the pipe's dialog to close", lambda: all(w.id != pipe.id for w in s.windows()))


def case_ahu_pipe_total(s):
    """A new design with an AHU kit feeding an AHU of 11.2 kW beside three wall
    units: the kit's outgoing pipe typed as 8 m in its dialog, Calculate, the
    result window's total; typed as 10 m, Calculate: the total is 2 m longer.
    The pipes the person sees are all counted, the AHU's own hidden record not."""
    main, page_left, _, _ = new_design(s, 1)  # HPX-280
    joint = (page_left + 31, main.y + 31)
    kit = (page_left + 106, main.y + 28)
    wall = (page_left + 200, main.y + 28)
    three_joints(s, main, page_left, joint, wall, (kit, "ahu-kit", False))
    s.click(main.x + main.w // 2, main.y + main.h - 200)  # away from the tree
    s.picture("drawn")

    # The AHU's capacity in its dialog.
    double_click(s, (page_left + 568, main.y + 443))
    ahu = wait_for("the AHU's dialog", lambda: window_titled(s, r"^AHU$"))
    s.picture("ahu-dialog")
    type_into(s, (ahu.x + 236, ahu.y + 52), "11.2")
    s.click(ahu.x + 193, ahu.y + 171)
    wait_for("the AHU's dialog to close", lambda: all(w.id != ahu.id for w in s.windows()))

    out_pipe = (page_left + 470, main.y + 443)
    kit_pipe_length(s, out_pipe, "8", "pipe-8")
    eight = result_total(s, main, "eight")
    kit_pipe_length(s, out_pipe, "10", "pipe-10")
    ten = result_total(s, main, "ten")
    # Seven pipes of 3 m and three joints of 0.5 m each, with the kit's pipe.
    check(abs(eight - (7 * 3 + 1.5 + 8)) < 1e-6, f"the total with an 8 m kit pipe is {eight} m")
    check(abs(ten - eight - 2) < 1e-6, f"the total went from {eight} m to {ten} m, not 2 m longer")


def case_ahu_imperial(s):
    """A new design in the English units (MAIN > Unit selection, the English
    preset) with an AHU kit feeding an AHU beside three wall units: the AHU's
    dialog takes 38,000 Btu/h and 12 ft as typed and shows them again as
    38000 and 12 when opened once more; the system manager's Calculate and
    More: the result window gives its lengths in feet to the tenth at most,
    none below 0, and the capacities in Btu/h with the thousands grouped."""
    main, page_left, _, _ = new_design(s, 1)  # HPX-280
    choose_preset(s, main, 0, "ahu-imperial")
    joint = (page_left + 31, main.y + 31)
    kit = (page_left + 106, main.y + 28)
    wall = (page_left + 200, main.y + 28)
    three_joints(s, main, page_left, joint, wall, (kit, "ahu-kit", False))
    s.click(main.x + main.w // 2, main.y + main.h - 200)  # away from the tree
    s.picture("ahu-imperial-drawn")

    capacity = (236, 52)
    height = (236, 98)
    double_click(s, (page_left + 568, main.y + 443))
    ahu = wait_for("the AHU's dialog", lambda: window_titled(s, r"^AHU$"))
    s.picture("ahu-imperial-dialog")
    type_into(s, (ahu.x + capacity[0], ahu.y + capacity[1]), "38,000")
    type_into(s, (ahu.x + height[0], ahu.y + height[1]), "12")
    s.picture("ahu-imperial-typed")
    s.click(ahu.x + 193, ahu.y + 171)
    wait_for("the AHU's dialog to close", lambda: all(w.id != ahu.id for w in s.windows()))

    double_click(s, (page_left + 568, main.y + 443))
    ahu = wait_for("the AHU's dialog again", lambda: window_titled(s, r"^AHU$"))
    s.picture("ahu-imperial-again")
    shown = (read_edit(s, (ahu.x + capacity[0], ahu.y + capacity[1])),
             read_edit(s, (ahu.x + height[0], ahu.y + height[1])))
    check(shown == ("38000", "12"), f"the AHU's dialog shows {shown}, not what was typed")
    s.click(ahu.x + 193, ahu.y + 171)
    wait_for("the AHU's dialog to close again", lambda: all(w.id != ahu.id for w in s.windows()))

    known = {w.id for w in s.windows()}
    s.click(main.x + main.w - 201, main.y + main.h - 74)  # Calculate
    s.picture("ahu-imperial-calculated")
    s.click(main.x + main.w - 71, main.y + main.h - 74)  # More
    result = wait_for("the result window", lambda: next((w for w in s.windows() if w.id not in known and w.h > 100),
                                                        None))
    s.picture("ahu-imperial-result-window")
    s.click(result.x + result.w // 2, result.y + result.h // 2)
    lines = wait_for("the result window's lines", lambda: (lambda t: t if "Total pipe length" in t else None)(
        copied(s, "ctrl+a")), interval=0.5)
    check("The calculation failed" not in lines, f"the calculation failed: {lines!r}")
    lengths = re.findall(r"(-?[0-9.]+)(?:\([0-9.]+\))? ?(ft|m)\b", lines.split("Total pipe length", 1)[1])
    check(lengths and all(unit == "ft" for _, unit in lengths), f"lengths not all in feet: {lines!r}")
    check(all(not value.startswith("-") and len(value.partition(".")[2]) <= 1 for value, _ in lengths),
          f"a length below 0 or with more than one decimal: {lines!r}")
    check(re.search(r"Available Capacity Cooling: [0-9]{1,3}(,[0-9]{3})+  Btu/h", lines) is not None,
          f"the available capacity is not in grouped Btu/h: {lines!r}")
    s.click(main.x + main.w - 71, main.y + main.h - 74)  # More again: the window goes
    wait_for("the result window to go", lambda: all(w.id != result.id for w in s.windows()))


def case_new_water_system(s):
    """A heat-recovery system drawn (a mode box, two wall units) and
    calculated; then the system manager's New System, of the water-source
    family, put on the piping page: its outdoor unit's dialog opens without a
    box (no heat-recovery model read against its tables) and Cancel leaves the
    unit without a model on the diagram; four wall units on three joints; the
    outdoor unit chosen by Auto select and taken by OK without an edit;
    Calculate gives a good result."""
    main, page_left, _, _ = new_design(s, 0, family_downs=1)  # Heat Recovery, HRX-224
    # The palette: the joint, the mode box, the wall units.
    box = (page_left + 106, main.y + 28)
    wall = (page_left + 200, main.y + 28)
    drop_on_tree(s, box, (page_left + 182, main.y + 226), "mode-box", False)
    drop_on_tree(s, wall, (page_left + 313, main.y + 298), "unit-1", True)
    drop_on_tree(s, wall, (page_left + 313, main.y + 381), "unit-2", True)
    s.click(main.x + main.w // 2, main.y + main.h - 200)  # away from the tree
    s.click(main.x + main.w // 2, main.y + main.h - 200)  # away from the tree
    # Three pipes of 3 m and the box's 1 m: a good result.
    check(abs(result_total(s, main, "recovery") - 10) < 1e-6, "the heat-recovery system's total is not 10 m")

    # The system manager's New System (its menu's first item), of the
    # water-source family, the entry after the current system's.
    row = (main.x + main.w - 180, main.y + 516)
    known = {w.id for w in s.windows()}
    s.x("xdotool", "mousemove", str(row[0]), str(row[1]))
    s.x("xdotool", "click", "3")
    menu = wait_for("the system manager's menu",
                    lambda: next((w for w in s.windows() if w.id not in known and w.h > 40), None))
    s.picture("system-menu")
    s.click(menu.x + 30, menu.y + 12)
    name = wait_for("the second system's name", lambda: window_titled(s, r"name of new system", known))
    s.focus(name)
    choose_family(s, 1)
    s.key("Return")
    wait_for("the name dialog to close", lambda: all(w.id != name.id for w in s.windows()))
    # System2, the list's second row: a double click puts it on the piping page.
    double_click(s, (row[0], row[1] + 13))
    symbol = (page_left + 51, main.y + 118, page_left + 96, main.y + 175)
    wait_for("the water-source system on the piping page, its outdoor unit without a model",
             lambda: (lambda p: p if len(p.colours(*symbol)) < 20 else None)(s.picture("water-system")),
             interval=0.5)

    # Its outdoor unit's dialog opens without a refusal (no other series'
    # model read against its tables); Cancel leaves the unit without a model.
    known = {w.id for w in s.windows()}
    double_click(s, (page_left + 72, main.y + 146))
    odu = wait_for("the outdoor unit's dialog", lambda: window_titled(s, r"ODU Selection", known))
    s.picture("water-dialog")
    check(all(w.id == odu.id or w.id in known for w in s.windows()), "a box came with the outdoor unit's dialog")
    s.click(odu.x + 712, odu.y + 375)  # Cancel
    wait_for("the outdoor unit's dialog to close", lambda: all(w.id != odu.id for w in s.windows()))
    check(len(s.picture("water-cancelled").colours(*symbol)) < 20, "Cancel left a model on the outdoor unit")

    # Four wall units on three joints (the palette of a water-source system
    # without its model: the joint and the wall units, no AHU kit).
    joint = (page_left + 31, main.y + 31)
    wall = (page_left + 106, main.y + 28)
    three_joints(s, main, page_left, joint, wall, (wall, "unit-1", True))
    s.click(main.x + main.w // 2, main.y + main.h - 200)  # away from the tree

    # The outdoor unit by Auto select, taken by OK without an edit.
    known = {w.id for w in s.windows()}
    double_click(s, (page_left + 72, main.y + 146))
    odu = wait_for("the outdoor unit's dialog", lambda: window_titled(s, r"ODU Selection", known))
    s.picture("water-dialog-again")
    s.click(odu.x + 650, odu.y + 252)  # Auto select
    s.picture("auto-selected")
    s.click(odu.x + 588, odu.y + 375)  # OK
    wait_for("the outdoor unit's dialog to close (OK taken)", lambda: all(w.id != odu.id for w in s.windows()))
    wait_for("the outdoor unit's picture after OK",
             lambda: (lambda p: p if len(p.colours(*symbol)) >= 20 else None)(s.picture("water-chosen")),
             interval=0.5)
    # Seven pipes of 3 m and three joints of 0.5 m: a good result.
    total = result_total(s, main, "water")
    check(abs(total - 22.5) < 1e-6, f"the water-source system's total is {total} m, not 22.5 m")


def case_russian_small_screen(s):
    """A person who reads Russian on a screen of 1,024 x 768 walks through
    every page of the demo: the main window's frame lies within the screen on
    each page (its pictures stay for a person to look at)."""
    def within(main, page):
        now = next((w for w in s.windows() if w.id == main.id), None)
        check(now is not None, f"the main window is gone on the {page} page")
        check(now.inside_screen() and now.w <= SCREEN_W and now.h <= SCREEN_H,
              f"the main window reaches outside the {SCREEN_W} x {SCREEN_H} screen on the {page} page: {now}")

    walk_in_language(s, 1, "russian-1024", on_page=within)


def case_folder_argument(s):
    """A folder named on the command line: one box says so, over the bare main
    window (no page and no button of a project behind it); after it, the
    start window and no other box."""
    answer_version_dialog(s)
    main = main_window(s)
    box = wait_for("the box about the folder", lambda: next(iter(s.boxes(main)), None))
    picture = s.picture("folder-box")
    is_dialog_frame(s, box, "the box about the folder")
    check(s.windows()[-1].id == box.id, "the box about the folder is not on top")
    rects, _, _ = nav_rects(main)
    for rect in rects:
        check(not drawn(picture, *rect), f"a navigation button shows behind the box: {rect}")
    # The page area above the box: no project page.
    page_area = (main.x + main.w // 5, main.y + 5, main.x + main.w - 5, box.y - 5)
    if page_area[3] - page_area[1] > 20:
        check(not drawn(picture, *page_area), "a page shows behind the box about the folder")
    s.focus(box)
    s.key("Return")
    wait_for("the box to close", lambda: all(w.id != box.id for w in s.windows()))
    wait_for("the start window", lambda: drawn(s.picture("after-folder-box"), main.x, main.y, main.x + main.w,
                                               main.y + main.h, least=50), interval=0.5)
    check(not s.boxes(main), f"another box after the one about the folder: {s.boxes(main)}")


def case_damaged_project(s):
    answer_version_dialog(s)
    main = main_window(s)
    box = wait_for("the open-failed box", lambda: next((w for w in s.windows() if w.w > 1 and w.h > 1
                                                        and w.id != main.id), None))
    s.picture("damaged-file-box")
    is_dialog_frame(s, box, "the open-failed box")
    check(main.contains(box), f"the open-failed box is not over the main window: {box} / {main}")
    check(s.windows()[-1].id == box.id, "the open-failed box is not on top")
    # While it waits for an answer the program sleeps: its processor time stays
    # near zero over a span of the box being looked at repeatedly.
    ticks0, wall0 = s.cpu_ticks(), time.monotonic()
    looks = 0
    while looks < 20 or time.monotonic() - wall0 < 1.0:
        check(any(w.id == box.id for w in s.windows()), "the open-failed box went away by itself")
        looks += 1
        time.sleep(0.05)
    busy = (s.cpu_ticks() - ticks0) / os.sysconf("SC_CLK_TCK")
    span = time.monotonic() - wall0
    print(f"real-window: {busy:.2f} s of processor time in {span:.2f} s while the open-failed box waited")
    check(busy <= 0.1 * span, f"the program used {busy:.2f} s of processor time in {span:.2f} s while a box waited")
    s.focus(box)
    s.key("Return")
    wait_for("the box to close", lambda: all(w.id != box.id for w in s.windows()))
    wait_for("the start window", lambda: drawn(s.picture("after-damaged-file"), main.x, main.y, main.x + main.w,
                                               main.y + main.h, least=50), interval=0.5)


def is_main(w):
    return re.search(r"VRF selection software", w.name) and w.w > 300 and w.h > 300


def drive_through_boxes(s, expect_status=None):
    """Answers every box start-up shows with Enter (each on screen, on top and
    with the keyboard) until the program is usable (its main window shows the
    start window) or ends; expect_status None means it must stay usable."""
    for step in range(12):
        def next_state():
            if not s.alive():
                return ("ended", None)
            windows = s.windows() if s.alive() else []
            boxes = [w for w in windows if w.w > 1 and w.h > 1 and not is_main(w)]
            if boxes:
                return ("box", boxes[-1])
            main = next((w for w in windows if is_main(w)), None)
            if main is not None:
                p = s.picture("usable")
                if drawn(p, main.x, main.y, main.x + main.w, main.y + main.h, least=50):
                    return ("usable", main)
            return None

        kind, window = wait_for("a box, the usable main window or the end", next_state, interval=0.2)
        if kind == "ended":
            check(expect_status is not None, f"the program ended (status {s.proc.returncode}) instead of going on")
            check(s.proc.returncode == expect_status,
                  f"the program ended with status {s.proc.returncode}, not {expect_status}")
            return
        if kind == "usable":
            check(expect_status is None, "the program went on where it should have ended")
            return
        s.picture(f"box-{step + 1}")
        is_dialog_frame(s, window, f"box {step + 1} ({window.name})")
        check(s.windows()[-1].id == window.id, f"box {step + 1} is not on top")
        s.focus(window)
        s.key("Return")
        wait_for(f"box {step + 1} to close", lambda: not s.alive() or all(w.id != window.id for w in s.windows()))
    raise Failure("start-up showed more than twelve boxes")


def remove(folder, *names):
    for name in names:
        os.remove(os.path.join(folder, name))


def scribble(folder, *names):
    for name in names:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(b"\x00\x01 not what this file should hold \xff" * 64)


# ---------------------------------------------------------------------------
# The piping page at the sizes of common screens: the system manager and NEXT
# whole, the drawing scrolled to its end, the page without a system


GREY = b"\xf0\xf0\xf0"  # the face of buttons and of the system manager
WHITE = b"\xff\xff\xff"


def piping_layout(main):
    """Where the main window puts the piping page's system manager and NEXT,
    by its own layout: the pages right of the navigation column, 5 pixels in
    from the window's edges and 55 above its bottom; the manager in the
    page's lower right quarter, 260 wide; NEXT 140 wide, 25 from the right,
    from 50 to 10 above the bottom."""
    left = int(main.w * 0.2 * 0.1)
    nav_w = int(main.w * 0.2 * 0.8)
    x0, y0 = main.x, main.y
    page = (x0 + left + nav_w + 5, y0 + 5, x0 + main.w - 5, y0 + main.h - 55)
    panel = (page[2] - 260, page[1] + (page[3] - page[1]) // 2, page[2], page[3])
    next_button = (x0 + main.w - 165, y0 + main.h - 50, x0 + main.w - 25, y0 + main.h - 10)
    return page, panel, next_button


def share_of(picture, rect, colour):
    x0, y0, x1, y1 = rect
    total = found = 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            total += 1
            found += pixel(picture, x, y) == colour
    return found / max(total, 1)


def dark_count(picture, rect):
    """How many pixels of a rectangle are dark."""
    x0, y0, x1, y1 = rect
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if sum(pixel(picture, x, y)) < 300)


def panel_and_next_whole(s, main, label):
    """The system manager stands whole in the page's lower right quarter and
    NEXT whole below it: the manager's grey ends at the page's right and
    bottom edges (the window's white beyond them), its two buttons are drawn,
    NEXT shows its face and text, and nothing lies over the white between the
    manager and NEXT. The window's place is read again at each look (a window
    manager may still be placing it). Returns the picture."""

    def whole():
        now = next((w for w in s.windows() if w.id == main.id), main)
        page, panel, next_button = piping_layout(now)
        check(now.contains(Window(None, "", panel[0], panel[1], panel[2] - panel[0], panel[3] - panel[1])),
              f"the system manager's place {panel} lies outside the window {now}")
        p = s.picture(label)
        buttons = (panel[0] + 4, panel[3] - 30, panel[2] - 4, panel[3] - 4)
        right_of = (panel[2] + 1, panel[1] + 10, now.x + now.w, panel[3] - 10)
        between = (next_button[0], panel[3] + 1, next_button[2], next_button[1])
        ok = (share_of(p, buttons, GREY) >= 0.5 and dark_count(p, buttons) >= 40
              and share_of(p, right_of, WHITE) >= 0.98 and share_of(p, between, WHITE) >= 0.98
              and share_of(p, next_button, GREY) >= 0.6 and dark_count(p, next_button) >= 30)
        return p if ok else None

    return wait_for(f"the system manager and NEXT whole ({label})", whole, interval=0.5)


def demo_piping_page(s):
    """The demo's piping page with its first system's tree; the main window."""
    main = start_demo(s)
    rects, _, _ = nav_rects(main)
    s.click(*centre(rects[1]))
    page, _, _ = piping_layout(main)
    tree = (page[0] + 40, main.y + 110, page[0] + 600, main.y + 420)
    wait_for("the piping page with the demo tree", lambda: len(s.picture("piping").colours(*tree)) >= 8 or None,
             interval=0.5)
    return main


def case_piping_1366(s):
    """The demo's piping page on a screen of 1366 x 768: the system manager and
    NEXT whole. The wheel over the diagram enlarges it until it is wider than
    the editor; the scroll bar's thumb dragged to its right end shows the
    rightmost label whole, just left of the system manager."""
    main = demo_piping_page(s)
    check((main.w, main.h) == (SCREEN_W, SCREEN_H), f"the main window does not fill the screen: {main}")
    panel_and_next_whole(s, main, "piping-1366")
    page, panel, _ = piping_layout(main)
    editor = (page[0], page[1] + 62, panel[0], panel[3])
    # The wheel, turned away from the person, enlarges the drawing a step a turn.
    before = s.picture("before-wheel")
    s.x("xdotool", "mousemove", str(page[0] + 300), str(page[1] + 300))
    s.x("xdotool", "click", "--repeat", "45", "--delay", "40", "4")
    # The horizontal scroll bar along the editor's bottom, its track left of the manager.
    bar_y = panel[3] - 7
    track = (page[0] + 20, bar_y - 2, panel[0] - 20, bar_y + 2)
    zoomed = wait_for("the enlarged drawing with its horizontal scroll bar",
                      lambda: (lambda p: p if not same_share(before, p, editor) >= 0.9
                               and share_of(p, track, WHITE) < 0.2 else None)(s.picture("wheel-zoomed")), interval=0.5)
    # The thumb dragged to the right end: the bar's right part, its arrow and
    # the thumb at the end lie under the manager, so a hand drags the thumb
    # from the visible track (it follows the mouse beyond).
    drag(s, (page[0] + 200, bar_y), (main.x + main.w - 1, bar_y))
    wait_for("the drawing scrolled", lambda: not same_share(zoomed, s.picture("scrolled"), editor) >= 0.9 or None,
             interval=0.5)
    p = s.picture("scrolled-to-the-end")
    # The rightmost ink of the drawing, left of the manager: a label whole, a
    # little room after it.
    visible = (page[0], page[1] + 62, panel[0], bar_y - 10)
    columns = [x for x in range(visible[0], visible[2])
               if any(sum(pixel(p, x, y)) < 300 for y in range(visible[1], visible[3]))]
    check(columns, "the editor shows nothing scrolled to its end")
    gap = panel[0] - 1 - columns[-1]
    check(5 <= gap <= 60, f"scrolled to its end the drawing ends {gap} pixels left of the system manager")
    check(dark_count(p, (columns[-1] - 80, visible[1], columns[-1] + 1, visible[3])) >= 100,
          "no label shows at the drawing's right end")


def case_piping_resized(s):
    """The demo's piping page shown at 1600 x 1000, the window then sized to
    1366 x 768 and to 1280 x 720: the system manager moves with the page, whole
    and over no button, NEXT whole. Sized to 400 x 300 the window keeps its smallest size,
    with every navigation button whole."""
    main = demo_piping_page(s)
    panel_and_next_whole(s, main, "resized-1600")
    s.x("xdotool", "windowsize", main.id, "1366", "768")
    main = wait_for("the window sized to 1366 x 768", lambda: next(
        (m for m in s.windows() if m.id == main.id and (m.w, m.h) == (1366, 768)), None))
    panel_and_next_whole(s, main, "resized-1366")
    s.x("xdotool", "windowsize", main.id, "1280", "720")
    main = wait_for("the window sized to 1280 x 720", lambda: next(
        (m for m in s.windows() if m.id == main.id and (m.w, m.h) == (1280, 720)), None))
    panel_and_next_whole(s, main, "resized-1280")
    # (it may show 400 x 300 a moment before it takes its smallest size again)
    s.x("xdotool", "windowsize", main.id, "400", "300")
    main = wait_for("the window at its smallest size", lambda: next(
        (m for m in s.windows() if m.id == main.id and 400 < m.w < 1280 and 300 < m.h < 720), None))
    panel_and_next_whole(s, main, "resized-smallest")
    check(main.w > 400 and main.h > 300, f"the window went below its smallest size: {main}")
    rects, main_button, help_button = nav_rects(main)
    p = s.picture("smallest")
    for r in rects + [main_button, help_button]:
        check(main.contains(Window(None, "", r[0], r[1], r[2] - r[0], r[3] - r[1])) and drawn(p, *r),
              f"a button of the window is not whole at its smallest size: {r} in {main}")
    check(rects[-1][3] < main_button[1], "the navigation column runs into MAIN at the smallest size")


def case_piping_maximised(s):
    """Under a window manager on a screen of 1366 x 768: the demo's piping page
    maximised, then restored by a double click on the title bar (to the
    rectangle it had before it was maximised), then maximised again: each time
    the system manager and NEXT whole. Sized to 400 x 300, the window keeps its
    smallest size."""
    main = demo_piping_page(s)
    panel_and_next_whole(s, main, "maximised")
    maximised = (main.w, main.h)
    title = (main.x + main.w // 2, main.y - 10)
    double_click(s, title)
    restored = wait_for("the restored window", lambda: next((m for m in s.windows() if m.id == main.id
                                                             and (m.w, m.h) != maximised), None))
    panel_and_next_whole(s, restored, "restored")
    double_click(s, (restored.x + restored.w // 2, restored.y - 10))
    main = wait_for("the window maximised again", lambda: next((m for m in s.windows() if m.id == main.id
                                                                and (m.w, m.h) == maximised), None))
    panel_and_next_whole(s, main, "maximised-again")
    # Restored again and sized by the window manager: 1000 x 600, then 400 x
    # 300, which leaves the window at its smallest size.
    double_click(s, title)
    restored = wait_for("the restored window", lambda: next((m for m in s.windows() if m.id == main.id
                                                             and (m.w, m.h) != maximised), None))
    s.x("xdotool", "windowsize", restored.id, "1000", "600")
    wait_for("the window at 1000 x 600", lambda: next((m for m in s.windows() if m.id == main.id
                                                       and (m.w, m.h) == (1000, 600)), None))
    s.x("xdotool", "windowsize", restored.id, "400", "300")
    smallest = wait_for("the window at its smallest size", lambda: next(
        (m for m in s.windows() if m.id == main.id and (m.w, m.h) != (1000, 600)), None))
    check(smallest.w > 400 and smallest.h > 300, f"the window went below its smallest size: {smallest}")
    panel_and_next_whole(s, smallest, "smallest")


def case_no_system_hint(s):
    """A new project, NEXT, and the new system's name dialog cancelled: the
    piping page says in a line how to make a system, beside the system
    manager. As the line says: a right click on the system list, New System,
    OK, a double click on the new row: the page shows the system's outdoor
    unit and the line goes."""
    case_start_window_new(s)
    main = main_window(s)
    page, panel, next_button = piping_layout(main)
    s.click(*centre(next_button))
    name = wait_for("the new system's name", lambda: window_titled(s, r"name of new system"))
    s.focus(name)
    s.key("Escape")
    wait_for("the name dialog to close", lambda: all(w.id != name.id for w in s.windows()))
    hint = (page[0] + 5, page[1] + 5, page[0] + 500, page[1] + 40)
    wait_for("the line that tells how to make a system",
             lambda: dark_count(s.picture("no-system"), hint) >= 200 or None, interval=0.5)
    p = panel_and_next_whole(s, main, "no-system-manager")
    # A right click on the system list: New System, the name dialog's OK.
    known = {w.id for w in s.windows()}
    s.x("xdotool", "mousemove", str(panel[0] + 60), str(panel[1] + 60))
    s.x("xdotool", "click", "3")
    menu = wait_for("the system list's menu", lambda: next((w for w in s.windows() if w.id not in known
                                                            and w.h > 20), None))
    s.picture("system-menu")
    s.click(menu.x + 30, menu.y + 12)
    name = wait_for("the new system's name", lambda: window_titled(s, r"name of new system", known))
    s.picture("new-system-name")
    s.focus(name)
    s.key("Return")
    wait_for("the name dialog to close", lambda: all(w.id != name.id for w in s.windows()))
    # The new row, double-clicked: the system opens on the page.
    row = (panel[0] + 60, panel[1] + 25)
    wait_for("the new system's row", lambda: dark_count(s.picture("new-row"), (row[0] - 40, row[1] - 6, row[0] + 60,
                                                                                  row[1] + 6)) >= 20 or None,
             interval=0.5)
    double_click(s, row)
    tree = (page[0] + 20, page[1] + 70, page[0] + 300, page[1] + 200)
    wait_for("the new system's outdoor unit on the page",
             lambda: (lambda q: q if len(q.colours(*tree)) >= 3 and not same_share(p, q, hint) >= 0.99 else None)(
                 s.picture("system-opened")), interval=0.5)


# A German desktop: the decimal comma in LC_ALL and LANG, as such a desktop sets them.
GERMAN_DESKTOP = {"LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8"}


def result_window_same(before, window_before, after, window_after):
    """The share of pixels two pictures of the result window have alike, each
    taken where its window was."""
    if (window_before.w, window_before.h) != (window_after.w, window_after.h):
        return 0.0
    total = same = 0
    for y in range(0, window_before.h, 2):
        for x in range(0, window_before.w, 2):
            total += 1
            same += pixel(before, window_before.x + x, window_before.y + y) == pixel(after, window_after.x + x,
                                                                                     window_after.y + y)
    return same / max(total, 1)


def case_german_desktop(s):
    """The demo calculated on a C desktop, then on a German one (the program
    in English, its decimal mark the point): the result window shows the
    same figures, pixel for pixel. On the German desktop "12.5" typed as the
    length of pipe (3) is taken with OK (no box refuses it), and the pipe
    dialog shows it (12.50) when it opens again."""
    main = start_demo(s)
    _, page_left = piping_page_settled(s, main, "c-desktop")
    c_picture, c_result = calculate_with_result_window(s, main, page_left, "c-desktop")
    s.click(main.x + main.w - 71, main.y + main.h - 74)
    wait_for("the result window to go", lambda: all(w.id != c_result.id for w in s.windows()))
    german = close_and_start_again(s, main, ["Projects/Demo.vrf"], environment=GERMAN_DESKTOP)
    try:
        main = wait_for("the project in the title", lambda: german.window_named(r"\[Demo office\]"))
        _, page_left = piping_page_settled(german, main, "german-desktop")
        de_picture, de_result = calculate_with_result_window(german, main, page_left, "german-desktop")
        share = result_window_same(c_picture, c_result, de_picture, de_result)
        check(share == 1.0, f"the result window differs on a German desktop ({share:.3f} of it alike)")
        german.click(main.x + main.w - 71, main.y + main.h - 74)
        wait_for("the result window to go", lambda: all(w.id != de_result.id for w in german.windows()))
        # "12.5" as the length of pipe (3), and OK by Return.
        dialog = pipe_dialog(german, main)
        german.focus(dialog)
        length = wait_for("the pipe dialog's length field", lambda: next(iter(edit_fields(
            german.picture("pipe-dialog"), dialog.x, dialog.y, dialog.x + dialog.w, dialog.y + dialog.h)), None))
        type_into(german, length, "12.5")
        german.key("Return")
        known = {w.id for w in german.windows()}

        def closed():
            box = next((w for w in german.windows() if w.id not in known and w.h > 40), None)
            check(box is None, "a box refused 12.5 on a German desktop")
            return all(w.id != dialog.id for w in german.windows()) or None

        wait_for("the pipe dialog to take 12.5 and close", closed)
        dialog = pipe_dialog(german, main)
        german.focus(dialog)
        length = wait_for("the pipe dialog's length field again", lambda: next(iter(edit_fields(
            german.picture("pipe-dialog-again"), dialog.x, dialog.y, dialog.x + dialog.w, dialog.y + dialog.h)),
            None))
        shown = read_edit(german, length)
        check(re.fullmatch(r"12\.50*", shown), f"the pipe's length reads {shown!r} after 12.5 was taken")
        german.key("Escape")
        wait_for("the pipe dialog to close", lambda: all(w.id != dialog.id for w in german.windows()))
    finally:
        german.close()


# Cases run on a screen of their own size (others on SCREEN_W x SCREEN_H).
SCREEN_SIZES = {"piping-1366": (1366, 768), "piping-resized": (1600, 1000), "piping-maximised": (1366, 768),
                "russian-1024": (1024, 768)}

# Cases that run under a window manager, as on a person's desktop (openbox
# from Debian's packages): it frames the windows and decides which is active
# and on top.
WM_CASES = ("pipe-length-box", "number-refused", "close-over-box", "small-systems-clicks", "small-systems-calculate-all",
            "close-while-asked", "drafting-close", "activation",
            "joint-clicks", "fixed-dialog", "one-question", "piping-maximised", "title-burst", "drafting-beside-main",
            "drafting-close-german", "drafting-after-drawings")

# Cases run on a desktop of another language.
ENVIRONMENTS = {"drafting-beside-main": GERMAN_DESKTOP, "drafting-close-german": GERMAN_DESKTOP}

# Cases that run another program of the suite than Selection.
PROGRAMS = {"drafting-close": "Drawmill", "drafting-close-german": "Drawmill", "drafting-after-drawings": "Drawmill"}


# The seconds the longest cases took on a busy machine (four processors doing
# other work besides), for sharing the cases out evenly among runs side by
# side (--share); every other case counts as CASE_SECONDS_ELSE.
CASE_SECONDS = {"drawn-project": 75, "ahu-zero": 63, "report-slow-opener": 57, "ahu-pipe-total": 56,
                "report-no-opener": 49, "reopen-result": 42, "new-water-system": 40, "german-desktop": 40,
                "russian-1024": 34, "fast-typing": 32, "large-quotation": 20, "small-systems-clicks": 18,
                "small-systems-calculate-all": 17}
CASE_SECONDS_ELSE = 15


def shares_of(names, count):
    """The share (0 to count - 1) of each case: the longest first, each to the
    share with the fewest seconds so far, so that no run is much longer than
    the others. Each share runs its cases in the order of the list."""
    totals = [0] * count
    shares = {}
    for name in sorted(names, key=lambda n: (-CASE_SECONDS.get(n, CASE_SECONDS_ELSE), names.index(n))):
        share = min(range(count), key=lambda k: (totals[k], k))
        shares[name] = share
        totals[share] += CASE_SECONDS.get(name, CASE_SECONDS_ELSE)
    return shares


def page_area(main):
    """The page area of the main window: right of the navigation column, above
    its bottom row of buttons."""
    return (main.x + main.w // 5 + 20, main.y + 150, main.x + main.w - 40, main.y + main.h - 80)


class _XImage(ctypes.Structure):
    """The leading fields of Xlib's XImage."""
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class ScreenArea:
    """A rectangle of the screen read straight from the X server (Xlib through
    ctypes): a few milliseconds a look, where a picture of the screen takes a
    fifth of a second, so that an answer can be timed to a few hundredths."""

    def __init__(self, s, rect):
        self.xlib = ctypes.CDLL("libX11.so.6")
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.xlib.XGetImage.restype = ctypes.POINTER(_XImage)
        self.xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.xlib.XFree.argtypes = [ctypes.c_void_p]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.xlib.XOpenDisplay(s.display.name.encode())
        check(self.display, f"the display {s.display.name} could not be opened")
        self.root = self.xlib.XDefaultRootWindow(self.display)
        self.rect = rect

    def pixels(self):
        x0, y0, x1, y1 = self.rect
        image = self.xlib.XGetImage(self.display, self.root, x0, y0, x1 - x0, y1 - y0, 0xFFFFFFFF, 2)  # ZPixmap
        check(bool(image), "the screen could not be read")
        data = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * image.contents.height)
        self.xlib.XFree(image.contents.data)
        self.xlib.XFree(image)
        return data

    def close(self):
        self.xlib.XCloseDisplay(self.display)


def key_answered_in(s, area, key, label):
    """Presses the key and returns how long the screen took to answer it in the
    area: the time until the end of the first look that finds the area
    changed (the change came before that look)."""
    screen = ScreenArea(s, area)
    try:
        before = screen.pixels()
        s.picture(label + "-before-key")
        started = time.monotonic()
        s.key(key)
        deadline = started + WAIT
        while time.monotonic() < deadline:
            if screen.pixels() != before:
                answered = time.monotonic() - started
                s.picture(label + "-key-answered")
                return answered
            time.sleep(0.005)
    finally:
        screen.close()
    raise Failure(f"the page did not answer {key} ({label})")


def settle(s, area, what):
    """Waits until the area looks the same in two looks half a second apart."""
    screen = ScreenArea(s, area)
    last = [None]

    def still():
        pixels = screen.pixels()
        same = pixels == last[0]
        last[0] = pixels
        return same

    try:
        wait_for(what, still, interval=0.5)
    finally:
        screen.close()


def write_large_project(s):
    """Twelve systems of 64 units each (768 units), written into the session's
    folder by the test's project writer; returns its path."""
    check(PROJECT_WRITER is not None, "no project writer was given (--project-writer)")
    path = os.path.join(s.folder, "Projects", "Large.vrf")
    written = subprocess.run([PROJECT_WRITER, path, "12"], cwd=s.folder, env=s.env, capture_output=True, timeout=300)
    check(written.returncode == 0 and os.path.exists(path),
          f"the project of 768 units was not written: {written.stderr.decode(errors='replace')}")
    return path


def case_large_result(s):
    """A project of twelve systems of 64 units each (768 units), written into
    the session's folder by the test's project writer and opened by MAIN >
    Open; RESULT clicked twice, the second time with nothing changed. Each
    time the results page comes without a box, and while it comes a key in
    the page (Page Down, after a click into it) is answered on the screen
    within 0.3 s, or on a busy machine within three times the answer to the
    same key once the page has settled (the machine's own pace then: a page
    read in one call held the key for seconds). The times are printed."""
    path = write_large_project(s)
    main = start_demo(s)
    open_project(s, main, path, "large-", lambda: "[Large office]" in title(s, main))
    rects, _, _ = nav_rects(main)
    area = page_area(main)
    for click in ("first", "second"):
        started = time.monotonic()
        s.click(*centre(rects[7]))

        def results():
            box = program_box(s)
            if box is not None:
                s.picture(click + "-result-box")
                raise Failure(f"the {click} RESULT showed a box ({box.name}) instead of the results")
            return time.monotonic() - started if has_arrow(s.picture(click + "-results"), rects[7]) else None

        shown = wait_for(f"the results page after the {click} RESULT", results, timeout=300, interval=0.05)
        s.click(*centre(area))
        answer = key_answered_in(s, area, "Next", click)
        settle(s, area, f"the results page to settle after the {click} RESULT")
        settled = key_answered_in(s, area, "Next", click + "-settled")
        print(f"real-window: RESULT of 768 units ({click} click): the results page after {shown:.1f} s, "
              f"Page Down in it answered after {answer:.2f} s, on the settled page after {settled:.2f} s")
        check(answer <= max(0.3, 3 * settled),
              f"the results page took {answer:.2f} s to answer Page Down after the {click} RESULT "
              f"(the settled page {settled:.2f} s; {machine_load()})")
        s.key("ctrl+Home")


def case_large_result_clicks(s):
    """The project of twelve systems of 64 units opened and shown on the piping
    page, RESULT clicked; while its progress window shows, a right click where
    the system manager's list stood (the piping diagram is there while RESULT
    draws the systems) and a click on MAIN. Neither reaches its window while
    the work runs nor after it (no menu opens); the program lives, the
    main window is drawn whole, still names the project, and the results page
    comes without a box."""
    path = write_large_project(s)
    main = start_demo(s)
    open_project(s, main, path, "large-clicks-", lambda: "[Large office]" in title(s, main))
    rects, main_button, _ = nav_rects(main)
    piping_page_settled(s, main, "large-clicks-piping")
    before = {w.id for w in s.windows()}
    s.click(*centre(rects[7]))
    wait_for("the progress window", lambda: s.window_named(r"^Progress$"), timeout=120, interval=0.02)
    s.x("xdotool", "mousemove", str(main.x + main.w - 130), str(main.y + main.h - 170))
    s.x("xdotool", "click", "3")
    s.click(*centre(main_button))
    s.picture("large-clicks-working")
    check(s.window_named(r"^Progress$") is not None, "the work ended before the clicks: the case shows nothing")

    def results():
        check(s.alive(), "the program ended while RESULT worked")
        opened = [w for w in s.windows() if w.id not in before and s.is_popup(w)]
        if opened:
            s.picture("large-clicks-menu")
            raise Failure(f"a click while RESULT worked opened a menu ({opened[0].name!r})")
        box = program_box(s)
        if box is not None:
            s.picture("large-clicks-box")
            raise Failure(f"RESULT showed a box ({box.name}) instead of the results")
        if s.window_named(r"^Progress$") is not None:
            return None
        p = s.picture("large-clicks-results")
        return p if has_arrow(p, rects[7]) else None

    shown = wait_for("the results page after RESULT", results, timeout=300, interval=0.05)
    # The main window drawn whole: its navigation column and its page.
    check(drawn(shown, *rects[0]) and drawn(shown, *page_area(main)), "the main window is not drawn whole")
    check(not [w for w in s.windows() if w.id not in before and s.is_popup(w)], "a menu opened after the work")
    check("[Large office]" in title(s, main), f"the main window's title names another project: {title(s, main)!r}")


def case_large_result_escape(s):
    """The project of twelve systems of 64 units on the piping page, RESULT
    clicked; Escape pressed once while its progress window shows, as a person
    presses it without a click first: the work stops as its Cancel stops it,
    the progress window goes, no box comes, no results page shows, and the
    program lives."""
    path = write_large_project(s)
    main = start_demo(s)
    open_project(s, main, path, "large-escape-", lambda: "[Large office]" in title(s, main))
    rects, _, _ = nav_rects(main)
    piping_page_settled(s, main, "large-escape-piping")
    s.click(*centre(rects[7]))
    wait_for("the progress window", lambda: s.window_named(r"^Progress$"), timeout=120, interval=0.02)
    s.key("Escape")
    s.picture("large-escape-pressed")

    def stopped():
        check(s.alive(), "the program ended after Escape")
        box = program_box(s)
        if box is not None:
            s.picture("large-escape-box")
            raise Failure(f"a box ({box.name}) came after Escape")
        if s.window_named(r"^Progress$") is not None:
            return None
        return s.picture("large-escape-after")

    after = wait_for("the work to stop after Escape", stopped, timeout=300, interval=0.05)
    check(not has_arrow(after, rects[7]), "RESULT showed the results page: Escape did not stop it")
    check("[Large office]" in title(s, main), f"the main window's title names another project: {title(s, main)!r}")


SMALL_SYSTEMS = 100


def clicks_while_working(s, label, start, ended, settled):
    """A project of SMALL_SYSTEMS systems of eight units each, written by the
    test's project writer, opened and shown on the piping page; the work
    started by start(main, rects). As soon as its progress window shows, the
    main window's close box is clicked once and the PROJECT button 15 times,
    0.04 s apart; the progress window still stands after them (every click was
    made while the work ran) and is painted (its bar, text and Cancel drawn,
    not the page behind showing through). None of it acts, neither while the
    work runs nor after it: ended(picture) comes, no question whether to save
    is asked, settled(picture) holds afterwards, and the program lives."""
    check(PROJECT_WRITER is not None, "no project writer was given (--project-writer)")
    path = os.path.join(s.folder, "Projects", "Small.vrf")
    written = subprocess.run([PROJECT_WRITER, path, str(SMALL_SYSTEMS), "small"], cwd=s.folder, env=s.env,
                             capture_output=True, timeout=300)
    check(written.returncode == 0 and os.path.exists(path),
          f"the project of {SMALL_SYSTEMS} systems was not written: {written.stderr.decode(errors='replace')}")
    main = start_demo(s)
    open_project(s, main, path, f"{label}-", lambda: "[Large office]" in title(s, main))
    rects, _, _ = nav_rects(main)
    _, page_left = piping_page_settled(s, main, f"{label}-piping")
    start(main, rects, page_left)
    wait_for("the progress window", lambda: s.window_named(r"^Progress$"), timeout=120, interval=0.02)
    s.click(*close_box(main))
    project_button = centre(rects[0])
    s.x("xdotool", "mousemove", str(project_button[0]), str(project_button[1]), "click", "--repeat", "15", "--delay",
        "40", "1")
    progress = s.window_named(r"^Progress$")
    check(progress is not None, "the work ended before the clicks were all made: the case shows nothing")
    p = s.picture(f"{label}-clicked")
    # The window's client area: text, bar and Cancel drawn in it.
    check(drawn(p, progress.x + 5, progress.y + 5, progress.x + progress.w - 5, progress.y + progress.h - 5, least=4),
          "the progress window is not painted")

    def done():
        check(s.alive(), "the program ended while the work ran")
        box = message_box(s, main)
        if box is not None:
            s.picture(f"{label}-box")
            raise Failure(f"a box ({box.name}) came instead of the work's end")
        if any(w.name in PROGRESS_TITLES for w in s.windows()):
            return None
        p = s.picture(f"{label}-ended")
        return p if ended(main, rects, page_left, p) else None

    wait_for("the work's end", done, timeout=150, interval=0.05)
    # Nothing queued acts later: no box, the page stays as the work left it
    # (two pictures alike).
    last = [None]

    def still():
        check(s.alive() and message_box(s, main) is None, "a box came after the work")
        p = s.picture(f"{label}-after")
        same = last[0] is not None and same_share(last[0], p, page_area(main)) == 1.0
        last[0] = p
        return p if same else None

    after = wait_for("the page after the work", still, interval=0.5)
    check(settled(main, rects, page_left, after), "a click made during the work acted after it")
    return main


def case_small_systems_clicks(s):
    """RESULT on the piping page of many small systems (clicks_while_working):
    the results page comes and stays."""

    def results(main, rects, page_left, p):
        return has_arrow(p, rects[7]) and drawn(p, *page_area(main))

    clicks_while_working(s, "small", lambda main, rects, page_left: s.click(*centre(rects[7])), results, results)
    print(f"real-window: RESULT of {SMALL_SYSTEMS} small systems: 15 clicks and a close made while it worked were"
          " refused")


def case_small_systems_calculate_all(s):
    """Calculate All from the system manager's menu (a right click in its list,
    the menu's last item) on the piping page of many small systems
    (clicks_while_working): the piping page stays, its tree drawn."""

    def calculate_all(main, rects, page_left):
        before = {w.id for w in s.windows()}
        s.x("xdotool", "mousemove", str(main.x + main.w - 130), str(main.y + main.h - 170))
        s.x("xdotool", "click", "3")
        wait_for("the system manager's menu",
                 lambda: next((w for w in s.windows() if w.id not in before and s.is_popup(w)), None))
        s.key("Up", "Return")

    def piping(main, rects, page_left, p):
        tree = (page_left + 40, main.y + 110, main.x + main.w * 2 // 3, main.y + 420)
        return has_arrow(p, rects[1]) and len(p.colours(*tree)) >= 8

    clicks_while_working(s, "small-all", calculate_all, piping, piping)
    print(f"real-window: Calculate All of {SMALL_SYSTEMS} small systems: 15 clicks and a close made while it worked"
          " were refused")


def case_large_quotation(s):
    """The project of twelve systems of 64 units (768 units) opened, RESULT
    clicked; on the results page a person presses Excel: the quotation's
    progress window shows over the main window while the workbook is written
    (pictures of it kept where the looks caught it, painted); then it goes,
    no box comes, and the workbook is handed to the desktop's opener (a
    stand-in that keeps what it was given), which LibreOffice reads."""
    path = write_large_project(s)
    main = start_demo(s)
    open_project(s, main, path, "large-quotation-", lambda: "[Large office]" in title(s, main))
    rects, _, _ = nav_rects(main)
    s.click(*centre(rects[7]))

    def results():
        box = program_box(s)
        if box is not None:
            s.picture("large-quotation-result-box")
            raise Failure(f"RESULT showed a box ({box.name}) instead of the results")
        return True if has_arrow(s.picture("large-quotation-results"), rects[7]) else None

    wait_for("the results page after RESULT", results, timeout=300, interval=0.2)
    settle(s, page_area(main), "the results page to settle")
    opened = os.path.join(s.folder, "opened.txt")
    # The quotation of 768 units takes about a tenth of a second: from the
    # click on, the middle of the main window (where the progress window
    # stands) is looked at every few milliseconds, and the screen is kept as
    # soon as it has changed there.
    middle = (main.x + main.w // 2 - 200, main.y + main.h // 2 - 80, main.x + main.w // 2 + 200,
              main.y + main.h // 2 + 80)
    look, whole = ScreenArea(s, middle), ScreenArea(s, (0, 0, SCREEN_W, SCREEN_H))
    try:
        before = look.pixels()
        # Excel: the third button from the right along the page's bottom edge.
        s.click(main.x + main.w - 215, main.y + main.h - 70)
        deadline, shots = time.monotonic() + 60, []
        while time.monotonic() < deadline and len(shots) < 12:
            if look.pixels() != before:
                shots.append(whole.pixels())
            elif shots or os.path.exists(opened):
                break
            time.sleep(0.002)
    finally:
        look.close()
        whole.close()
    # The first look and the last that showed it, as pictures: the window from
    # its first moment and as the workbook is written, its Cancel gone. The
    # looks are samples: on a busy machine the tenth of a second may fall
    # between two of them, and the case then goes on without pictures.
    for label, look_ in (("large-quotation-progress-first", shots[:1]), ("large-quotation-progress-last", shots[1:])):
        if not look_:
            continue
        rgb = bytearray(SCREEN_W * SCREEN_H * 3)
        for i, c in enumerate((2, 1, 0)):
            rgb[i::3] = look_[-1][c::4]
        picture = Picture(b"P6 %d %d 255\n" % (SCREEN_W, SCREEN_H) + bytes(rgb))
        s.shots += 1
        picture.write_png(os.path.join(s.output, f"{s.name}-{s.shots:02d}-{label}.png"))
        # Painted: more than the frame's colours in the middle (its bar, its text).
        check(len(picture.colours(*middle)) >= 3, "the quotation's progress window is not painted")
    print(f"real-window: the quotation's progress window showed in {len(shots)} look(s)")

    def handed():
        box = program_box(s)
        if box is not None:
            s.picture("large-quotation-box")
            raise Failure(f"the quotation showed a box ({box.name})")
        if s.window_named(r"^Progress$") is not None or not os.path.exists(opened):
            return None
        with open(opened) as f:
            text = f.read()
        return text.strip() if text.endswith("\n") else None

    workbook = wait_for("the workbook handed to the opener", handed, timeout=120, interval=0.2)
    check(workbook.endswith(".xlsx") and os.path.exists(workbook), f"the opener got {workbook!r}")
    s.picture("large-quotation-after")
    keep_and_read(s, workbook, "large-quotation", last_page=1)


def case_units_undone_result(s):
    """The demo taken to the results by NEXT and RESULT; on the piping page MAIN > Unit
    selection > English, Calculate All from the system manager's menu (a
    right click in its list, the menu's last item), MAIN > Unit selection >
    Metric, RESULT (the distributor box's notice read again as the systems are
    calculated again): the results page, read as a person copies it, gives
    the first system's lengths and charge in metres, none in feet."""
    main = start_demo(s)
    rects, _, _ = nav_rects(main)
    demo_tree(s, main)
    for step, label in ((5, "controller"), (6, "wiring"), (7, "results")):
        next_to_step(s, main, step, label)

    def results():
        # RESULT calculates the systems again when the piping page shows: the
        # distributor box's notice comes again and is read.
        box = message_box(s, main)
        if box is not None:
            s.picture("units-undone-result-notice")
            answer_with_return(s, box)
            return None
        p = s.picture("units-undone-results")
        return p if has_arrow(p, rects[7]) and not has_arrow(p, rects[1]) else None

    # RESULT once in metres, as the results the later RESULT may take up.
    s.click(*centre(rects[7]))
    wait_for("the results page after the first RESULT", results, timeout=120, interval=0.2)
    _, page_left = piping_page_settled(s, main, "units-undone-metric")
    choose_preset(s, main, 0, "units-undone-english")
    # The system manager's list, above its two lines and its buttons.
    before = {w.id for w in s.windows()}
    s.x("xdotool", "mousemove", str(main.x + main.w - 130), str(main.y + main.h - 170))
    s.x("xdotool", "click", "3")
    menu = wait_for("the system manager's menu",
                    lambda: next((w for w in s.windows() if w.id not in before and s.is_popup(w)), None))
    s.picture("units-undone-menu")
    s.key("Up", "Return")
    wait_for("the menu to close", lambda: all(w.id != menu.id for w in s.windows()))
    settle_calculation(s, main, page_left, "units-undone-calculated")
    choose_preset(s, main, 1, "units-undone-metric-again")
    s.click(*centre(rects[7]))
    wait_for("the results page after RESULT", results, timeout=120, interval=0.2)
    area = page_area(main)
    s.click(*centre(area))
    page = wait_for("the results page's text", lambda: (lambda t: t if "Total pipe length" in t else None)(
        copied(s, "ctrl+a")), interval=0.5)
    s.picture("units-undone-page")
    check("22 m / 300 m" in page, f"the first system's total pipe length is not in metres: {page[:2000]!r}")
    check("1.38 kg = 5.00(6.35) * 0.0188 + 17.00(9.52) * 0.0522" in page,
          f"the first system's charge is not worked out per metre: {page[:2000]!r}")
    check(" ft" not in page and "16.40(6.35)" not in page, f"the metric page gives lengths in feet: {page[:2000]!r}")


def start_window_manager(display, home):
    """openbox on the display, once it manages the screen (its check window
    named on the root); None when it is not installed."""
    if shutil.which("openbox") is None:
        return None
    env = dict(os.environ, DISPLAY=display.name, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
    proc = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)

    def managing():
        out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, capture_output=True,
                             timeout=10).stdout.decode()
        m = re.search(r"window id # (0x[0-9a-f]+)", out)
        return m is not None and "Openbox" in subprocess.run(["xprop", "-id", m.group(1), "_NET_WM_NAME"], env=env,
                                                             capture_output=True, timeout=10).stdout.decode()

    try:
        wait_for("the window manager", managing)
    except Failure:
        stop(proc)
        raise
    return proc


# Start-up with bad files: (name, what is done to the program folder, the exit
# status the program must end with, or None when it must stay usable).
BAD_INPUT = [
    ("missing-databases", lambda f: remove(f, "Database/ProductV1.0.mdb", "Database/ProductV1.1.mdb"), 2),
    ("damaged-databases", lambda f: scribble(f, "Database/ProductV1.0.mdb", "Database/ProductV1.1.mdb"), 2),
    # Without the version list no database is named: "Open database error!".
    ("missing-version-file", lambda f: remove(f, "Database/DefaultVersion.txt"), 2),
    ("damaged-version-file", lambda f: scribble(f, "Database/DefaultVersion.txt"), 2),
    ("damaged-settings", lambda f: scribble(f, "default.ini"), None),
]


def program_folder(bin_dir, work):
    """A private copy of the program folder (the program writes its settings
    there); libraries are linked, data copied."""
    folder = os.path.join(work, "bin")
    os.makedirs(folder)
    # SQLite's side files belong to connections of other processes (tests that
    # run beside this one) and come and go while the folder is copied; so do
    # the files other tests keep there for a moment: one that is gone by the
    # time it is copied is not the program's.
    transient = ("-shm", "-wal", "-journal")

    # The result folders of programs running from the folder are theirs and
    # go as they end.
    results = os.path.join(bin_dir, "result")

    def leave_out(folder, names):
        running = {n for n in names if n.startswith("run-") or n == "runs.lock"} if folder == results else set()
        return running | {n for n in names if n.endswith(transient)}

    def copy_present(src, dst):
        try:
            shutil.copy2(src, dst)
        except FileNotFoundError:
            pass

    for entry in os.listdir(bin_dir):
        source = os.path.join(bin_dir, entry)
        target = os.path.join(folder, entry)
        if entry.endswith(transient):
            continue
        if entry.endswith(".so") or entry == "Selection":
            # Linked, not copied: the program finds its folder from the files it runs from.
            try:
                os.link(source, target)
            except OSError:
                shutil.copy2(source, target)
        elif entry == "Patchrun":
            continue
        elif os.path.isdir(source):
            shutil.copytree(source, target, symlinks=True, copy_function=copy_present, ignore=leave_out)
        else:
            copy_present(source, target)
    return folder


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--project-writer", help="the program that writes the large project")
    parser.add_argument("--share", help="K/N: run the K-th (counted from 1) of N shares of the cases, so that N runs "
                        "side by side share them; the output folder is then left as it is")
    parser.add_argument("cases", nargs="*")
    args = parser.parse_args()
    share = None
    if args.share:
        k, n = (int(x) for x in args.share.split("/"))
        if not 1 <= k <= n:
            parser.error("--share wants K/N with 1 <= K <= N")
        share = (k, n)
    global PROJECT_WRITER
    PROJECT_WRITER = os.path.abspath(args.project_writer) if args.project_writer else None
    for tool in ("Xvfb", "xdotool", "xwininfo", "xprop", "import", "xclip", "setxkbmap"):
        if shutil.which(tool) is None:
            print(f"real-window: {tool} is missing (bash scripts/setup.sh installs it)")
            return 1
    args.output = os.path.abspath(args.output)
    os.makedirs(args.output, exist_ok=True)
    if share is None:
        for old in os.listdir(args.output):
            if old.endswith((".png", ".log")):
                os.remove(os.path.join(args.output, old))
    bin_dir = os.path.dirname(os.path.abspath(args.program))
    global BIN_DIR
    BIN_DIR = bin_dir
    cases = [
        ("start-up", ["Projects/Demo.vrf"], case_start_up),
        ("range-hint", ["Projects/Demo.vrf"], case_range_hint),
        ("pages", ["Projects/Demo.vrf"], case_pages),
        ("piping", ["Projects/Demo.vrf"], case_piping),
        ("walk", ["Projects/Demo.vrf"], case_walk),
        ("word-report", ["Projects/Demo.vrf"], case_word_report),
        ("print-preview", ["Projects/Demo.vrf"], case_print_preview),
        ("piping-edit", ["Projects/Demo.vrf"], case_piping_edit),
        ("piping-delete", ["Projects/Demo.vrf"], case_piping_delete),
        ("zoomed-pipe", ["Projects/Demo.vrf"], case_zoomed_pipe),
        ("start-window", [], case_start_window_menus),
        ("start-window-new", [], case_start_window_new),
        ("german", [], case_german),
        ("fahrenheit", ["Projects/Demo.vrf"], case_fahrenheit_project),
        ("english-units", ["Projects/Demo.vrf"], case_english_units),
        ("units-undone-result", ["Projects/Demo.vrf"], case_units_undone_result),
        ("ok-unchanged", ["Projects/Demo.vrf"], case_ok_unchanged),
        ("german-walk", [], case_german_walk),
        ("russian-walk", [], case_russian_walk),
        ("damaged-file", ["Projects/Damaged.vrf"], case_damaged_project),
        ("typing", ["Projects/Demo.vrf"], case_typing),
        ("location-kept", ["Projects/Demo.vrf"], case_location_kept),
        ("winter-air", ["Projects/Demo.vrf"], case_winter_air),
        # The box that refuses a typed number without a window manager (again under one below).
        ("number-refused-bare", ["Projects/Demo.vrf"], case_number_refused),
        # The box that refuses a pipe length without a window manager (again under one below).
        ("pipe-length-box-bare", ["Projects/Demo.vrf"], case_pipe_length_box),
        ("report-no-opener", ["Projects/Demo.vrf"], case_report_no_opener),
        ("report-slow-opener", ["Projects/Demo.vrf"], case_report_slow_opener),
        ("picture-slow-opener", ["Projects/Demo.vrf"], case_picture_slow_opener),
        ("report-unwritable", ["Projects/Demo.vrf"], case_report_unwritable),
        ("drawn-project", [], case_drawn_project),
        ("reopen-result", ["Projects/Demo.vrf"], case_reopen_result),
        ("ahu-zero", [], case_ahu_zero),
        ("open-list", ["Projects/Demo.vrf"], case_open_list),
        ("series-list", ["Projects/Demo.vrf"], case_series_list),
        # Quick clicks on a joint without a window manager (again under one below).
        ("joint-clicks-bare", ["Projects/Demo.vrf"], case_joint_clicks),
        ("fast-typing", ["Projects/Demo.vrf"], case_fast_typing),
        ("typed-dialog-asked", ["Projects/Demo.vrf"], case_typed_dialog_asked),
        ("piping-1366", ["Projects/Demo.vrf"], case_piping_1366),
        ("piping-resized", ["Projects/Demo.vrf"], case_piping_resized),
        ("no-system-hint", [], case_no_system_hint),
        ("german-desktop", ["Projects/Demo.vrf"], case_german_desktop),
        ("keypad-enter-unchanged-open", ["Projects/Demo.vrf"], case_keypad_enter_and_unchanged_open),
        ("ahu-pipe-total", [], case_ahu_pipe_total),
        ("ahu-imperial", [], case_ahu_imperial),
        ("new-water-system", [], case_new_water_system),
        ("russian-1024", [], case_russian_small_screen),
        ("russian-restart", [], case_russian_restart),
        ("folder-argument", ["Projects"], case_folder_argument),
        ("large-result", ["Projects/Demo.vrf"], case_large_result),
        ("large-result-escape", ["Projects/Demo.vrf"], case_large_result_escape),
        ("large-quotation", ["Projects/Demo.vrf"], case_large_quotation),
        ("large-result-clicks", ["Projects/Demo.vrf"], case_large_result_clicks),
        ("small-systems-clicks", ["Projects/Demo.vrf"], case_small_systems_clicks),
        ("controller-quantity-refused", ["Projects/Demo.vrf"], case_controller_quantity_refused),
        ("small-systems-calculate-all", ["Projects/Demo.vrf"], case_small_systems_calculate_all),
    ]
    for name, spoil, status in BAD_INPUT:
        cases.append((name, [], lambda s, status=status: drive_through_boxes(s, status), spoil))
    # A project named on the command line that is not there: told, then the start window.
    cases.append(("missing-project", ["Projects/Missing.vrf"], lambda s: drive_through_boxes(s, None)))
    # Last: a window manager leaves settings on the screen's root window.
    cases += [("pipe-length-box", ["Projects/Demo.vrf"], case_pipe_length_box),
              ("number-refused", ["Projects/Demo.vrf"], case_number_refused),
              ("close-over-box", ["Projects/Demo.vrf"], case_close_over_box),
              ("close-while-asked", ["Projects/Demo.vrf"], case_close_while_asked),
              ("drafting-close", ["Projects/Demo.vrf"], case_drafting_close),
              ("drafting-close-german", ["Projects/Demo.vrf"], case_drafting_close),
              ("drafting-after-drawings", ["Projects/Numbered.vrf"], case_drafting_after_drawings,
               numbered_systems_project),
              ("activation", ["Projects/Demo.vrf"], case_activation),
              ("joint-clicks", ["Projects/Demo.vrf"], case_joint_clicks),
              ("fixed-dialog", ["Projects/Demo.vrf"], case_fixed_dialog),
              ("one-question", ["Projects/Demo.vrf"], case_one_question),
              ("piping-maximised", ["Projects/Demo.vrf"], case_piping_maximised),
              ("title-burst", ["Projects/Demo.vrf"], case_title_burst),
              ("drafting-beside-main", ["Projects/Demo.vrf"], case_drafting_beside_main)]
    shares = shares_of([case[0] for case in cases], share[1]) if share else {}
    failures = 0
    global SCREEN_W, SCREEN_H
    default_size = (SCREEN_W, SCREEN_H)
    displays = {}
    try:
        for name, program_args, run, *spoil in cases:
            if args.cases and name not in args.cases:
                continue
            if share and shares[name] != share[0] - 1:
                continue
            SCREEN_W, SCREEN_H = SCREEN_SIZES.get(name, default_size)
            if (SCREEN_W, SCREEN_H) not in displays:
                displays[(SCREEN_W, SCREEN_H)] = Display((SCREEN_W, SCREEN_H))
            display = displays[(SCREEN_W, SCREEN_H)]
            started = time.monotonic()
            # Beside the output folder, on the build's file system, so the
            # program's files can be linked there.
            with tempfile.TemporaryDirectory(prefix="real-window-", dir=os.path.dirname(args.output)) as work:
                folder = program_folder(bin_dir, work)
                for change in spoil:
                    change(folder)
                with open(os.path.join(folder, "Projects", "Damaged.vrf"), "wb") as f:
                    f.write(b"\x00\x13 this is no project file \xff\xfe" * 40)
                wm = start_window_manager(display, work) if name in WM_CASES else None
                if name in WM_CASES and wm is None:
                    print(f"real-window: {name}: FAILED: openbox is missing (bash scripts/setup.sh installs it)")
                    failures += 1
                    continue
                session = Session(display, folder, args.output, name, program_args, window_manager=wm,
                                  program=PROGRAMS.get(name, "Selection"), environment=ENVIRONMENTS.get(name))
                try:
                    run(session)
                    print(f"real-window: {name}: passed ({time.monotonic() - started:.1f} s)")
                except Exception as e:  # noqa: BLE001 - every failure is reported with its case
                    failures += 1
                    try:
                        session.picture("failure")
                    except Exception:  # noqa: BLE001
                        pass
                    print(f"real-window: {name}: FAILED after {time.monotonic() - started:.1f} s: {e}")
                    if not isinstance(e, Failure):
                        traceback.print_exc()
                finally:
                    session.close()
                    stop(wm)
    finally:
        for display in displays.values():
            display.close()
    print(f"real-window: pictures in {args.output}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
