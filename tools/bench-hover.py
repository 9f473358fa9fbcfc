#!/usr/bin/env python3
"""Hover to option window, against a yardstick: the time from the pointer
entering a circle (a motion through the X server's test extension) to the
option window's frame mapped on the X server, at the first opening and at
repeated ones, in pairs with a plain Qt program (hover_window) that shows a
tool window of the same size on the same enter event. Runs on the X server
in DISPLAY, with a window manager; called by tools/bench-x11.sh.

  bench-hover.py PROGRAM YARDSTICK LAYOUT_JSON RESULT_JSON [PAIRS]

Each pair starts both programs afresh, one after the other, their order
alternating from pair to pair. In each run the pointer rests off the circle,
enters it, and the clock runs until the window manager maps a frame; it
then leaves, and the window is gone before the next entry. The first entry
is the first opening; the median of the next REPEATS is the repeated one.
"""
import json
import os
import select
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "e2e"))
from Xlib import X  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

import guide  # noqa: E402
import user  # noqa: E402
import windows  # noqa: E402
import xsession  # noqa: E402

REPEATS = 5


class Program:
    """A program started for one run, for the e2e helpers' waits."""

    def __init__(self, argv):
        env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        self.proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.pid = self.proc.pid

    def failing(self):
        code = self.proc.poll()
        return None if code is None else "the program ended with status %d" % code

    def stop(self):
        self.proc.kill()
        self.proc.wait()


class Session:
    def __init__(self, x):
        self.x, self.env = x, dict(os.environ)


def timed_entry(x, point, title):
    """Moves the pointer to POINT and returns the milliseconds until a frame
    holding a window titled TITLE is mapped."""
    x._drain()
    start = time.perf_counter()
    xtest.fake_input(x.d, X.MotionNotify, x=point[0], y=point[1])
    x.d.flush()
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        select.select([x.d.fileno()], [], [], max(0.0, deadline - time.monotonic()))
        while x.d.pending_events():
            ev = x.d.next_event()
            if ev.type == X.MapNotify and ev.event.id == x.root.id:
                mapped = time.perf_counter()
                frame = ev.window
                if any(x.title(c.id) == title for c in frame.query_tree().children):
                    return (mapped - start) * 1000
    raise xsession.WaitTimeout("no frame titled %r mapped after the pointer entered" % title)


def leave(x, rest, title, program):
    x.move_pointer(*rest)
    x.wait("%r closed" % title, lambda: not x.shown(title), 10, program.failing)
    x.wm_sync()


def entries(x, program, point, rest, title):
    leave(x, rest, title, program)
    times = []
    for _ in range(1 + REPEATS):
        times.append(timed_entry(x, point, title))
        x.wait("%r shown" % title, lambda: x.shown(title), 10, program.failing)
        leave(x, rest, title, program)
    return times[0], statistics.median(times[1:])


def run_program(x, exe, layout):
    program = Program([exe])
    try:
        session = Session(x)
        shown = windows.Windows(session, layout, program)
        shown.wait_main()
        hands = user.User(session, layout, shown)
        hands.close_instructions()
        circle = layout.highlights[0]
        point = shown.board.circle_centre(circle)
        rest = hands.rest()
        return entries(x, program, point, rest, circle.title)
    finally:
        program.stop()


def run_yardstick(x, exe, size):
    program = Program([exe, "--size", "%dx%d" % size])
    try:
        main = x.wait_window("Hover yardstick", 30, program.failing)
        width = x.screen_size[0]
        x.wait("the yardstick maximised",
               lambda: (f := x.frame_rect(main)) and f.width >= width, 30, program.failing)
        x.settle(main)
        client = x.client_rect(main)
        point = (client.x + client.width // 2, client.y + client.height // 2)
        rest = (client.x + 20, client.y + client.height // 2)
        return entries(x, program, point, rest, "Option")
    finally:
        program.stop()


def main():
    exe, yardstick, layout_path, out = sys.argv[1:5]
    count = int(sys.argv[5]) if len(sys.argv) > 5 else 9
    layout = guide.Layout(layout_path)
    popup = layout.popup_for(layout.highlights[0].title).client
    size = (popup.width, popup.height)
    x = xsession.XClient(os.environ["DISPLAY"])
    # Windows gone between a map and our look at them are no fault.
    x.d.set_error_handler(lambda error, request: None)
    pairs = []
    for n in range(count):
        if n % 2 == 0:
            ours, theirs = run_program(x, exe, layout), run_yardstick(x, yardstick, size)
        else:
            theirs, ours = run_yardstick(x, yardstick, size), run_program(x, exe, layout)
        pairs.append({"first_ms": ours[0], "repeated_ms": ours[1],
                      "yardstick_first_ms": theirs[0], "yardstick_repeated_ms": theirs[1],
                      "first_ratio": ours[0] / theirs[0],
                      "repeated_ratio": ours[1] / theirs[1]})
        print("pair %d: first %.2f / %.2f ms, repeated %.2f / %.2f ms" % (
            n + 1, ours[0], theirs[0], ours[1], theirs[1]), flush=True)
    with open(out, "w") as f:
        json.dump({"size": size, "repeats": REPEATS, "pairs": pairs}, f, indent=1)


if __name__ == "__main__":
    main()
