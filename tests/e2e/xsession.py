"""A private X session for end-to-end tests: Xvfb on a free display, openbox
managing it, the program under test, and a client of that server that reads
windows, frames, states and pixels and drives the pointer.

Every wait here blocks on the X connection until an event that may change
the answer arrives (map, configure and property notifications of the root
window and of every managed window, and damage to the screen's contents),
then asks again; it gives up after a timeout. Nothing sleeps for a fixed
time. Everything started here is ended by its process id, newest first.
"""
import os
import random
import select
import signal
import subprocess
import time
from dataclasses import dataclass

from Xlib import X, Xatom, display, error
from Xlib.ext import damage, xinput, xtest
from Xlib.protocol import event as xevent

TIMEOUT = float(os.environ.get("SETTINGS_E2E_TIMEOUT", "30"))


def run(argv, env=None, timeout=None, **options):
    """Runs a helper program (xrandr, xdotool...) to its end; one that
    hangs fails naming it."""
    try:
        return subprocess.run(argv, env=env, timeout=timeout or TIMEOUT, **options)
    except subprocess.TimeoutExpired:
        raise WaitTimeout("timed out waiting for %s to end" % " ".join(map(str, argv))) from None


class WaitTimeout(AssertionError):
    """A wait that ended without what it waited for: its time ran out, or
    what it waited on ended first. The message names what did not come."""


def read_until(fd, done, what, timeout=None):
    """What a pipe's writer writes, read as it comes until DONE(the bytes
    read so far) holds; fails naming WHAT when the writer closes the pipe
    or the time runs out first."""
    deadline = time.monotonic() + (timeout or TIMEOUT)
    text = b""
    while not done(text):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise WaitTimeout("timed out waiting for %s; read: %r" % (what, text))
        chunk = os.read(fd, 4096)
        if not chunk:
            raise WaitTimeout("gave up waiting for %s: the pipe closed after %r" % (what, text))
        text += chunk
    return text


@dataclass(frozen=True)
class Rect:
    x: int
    y: int
    width: int
    height: int

    @property
    def right(self):
        return self.x + self.width

    @property
    def bottom(self):
        return self.y + self.height

    @property
    def centre(self):
        return (self.x + self.width // 2, self.y + self.height // 2)

    def intersect(self, other):
        x0, y0 = max(self.x, other.x), max(self.y, other.y)
        x1, y1 = min(self.right, other.right), min(self.bottom, other.bottom)
        return Rect(x0, y0, max(0, x1 - x0), max(0, y1 - y0))

    def contains(self, x, y):
        return self.x <= x < self.right and self.y <= y < self.bottom

    def __str__(self):
        return "%dx%d+%d+%d" % (self.width, self.height, self.x, self.y)


@dataclass(frozen=True)
class Extents:
    left: int
    right: int
    top: int
    bottom: int


class Image:
    """Pixels of a block of the screen, (r, g, b) by screen coordinates."""

    def __init__(self, rect, data):
        self.rect = rect
        self.data = data  # BGRX rows, 4 bytes a pixel

    def pixel(self, x, y):
        if not self.rect.contains(x, y):
            raise IndexError("(%d, %d) is outside %s" % (x, y, self.rect))
        i = ((y - self.rect.y) * self.rect.width + (x - self.rect.x)) * 4
        return (self.data[i + 2], self.data[i + 1], self.data[i])

    def rgb(self):
        out = bytearray(self.rect.width * self.rect.height * 3)
        out[0::3] = self.data[2::4]
        out[1::3] = self.data[1::4]
        out[2::3] = self.data[0::4]
        return bytes(out)

    def save(self, path):
        """A binary PPM, which ImageMagick and any viewer read."""
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (self.rect.width, self.rect.height))
            f.write(self.rgb())
        return path


class Process:
    """A program started in the background, its output in a log file."""

    def __init__(self, argv, env, log_path, pass_fds=(), cwd=None):
        self.argv = list(argv)
        self.log_path = log_path
        with open(log_path, "wb") as log:
            self.popen = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                          stderr=subprocess.STDOUT, pass_fds=pass_fds, cwd=cwd)
        self.pid = self.popen.pid

    def running(self):
        return self.popen.poll() is None

    def log(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def wait_exit(self, timeout=None):
        try:
            return self.popen.wait(timeout=timeout or TIMEOUT)
        except subprocess.TimeoutExpired:
            raise WaitTimeout("timed out waiting for %s to end" % self.argv[0]) from None

    def stop(self):
        if self.running():
            self.popen.send_signal(signal.SIGTERM)
            try:
                self.popen.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.popen.kill()
                self.popen.wait()


class Session:
    """Xvfb with openbox, and the programs started under it."""

    def __init__(self, tmp, screen="1280x1024x24", monitors=()):
        """MONITORS: rectangles of the screen that are monitors of their own
        (RandR monitors, which Xinerama, openbox and Qt then report)."""
        self.tmp = str(tmp)
        self.processes = []
        self.x = None
        try:
            self._start(screen, monitors)
        except BaseException:
            self.close()
            raise

    def _start(self, screen, monitors):
        self.xvfb = self._start_xvfb(screen)
        self.env = dict(os.environ, DISPLAY=self.display_name)
        self.env.pop("WAYLAND_DISPLAY", None)
        for i, m in enumerate(monitors):
            # Sizes in millimetres at 96 dots per inch.
            run(["xrandr", "--setmonitor", "monitor%d" % i, "%d/%dx%d/%d+%d+%d" % (
                m.width, m.width * 254 // 960, m.height, m.height * 254 // 960, m.x, m.y),
                 "screen" if i == 0 else "none"], self.env, check=True)
        self.x = XClient(self.display_name)
        self.wm = self.start(["openbox", "--sm-disable"], "openbox.log")
        self.x.wait("openbox managing the screen", self.x.wm_ready,
                    failing=lambda: None if self.wm.running() else "openbox ended: " + self.wm.log())

    def _start_xvfb(self, screen):
        # Displays are tried from a random number upwards, away from the low
        # numbers that desktops and other test runs take.
        n = random.randrange(200, 800)
        failure = None
        for _ in range(20):
            n += 1
            if os.path.exists("/tmp/.X%d-lock" % n) or os.path.exists("/tmp/.X11-unix/X%d" % n):
                continue
            # -noreset: by default the server resets when its last client
            # leaves, and a client connecting during that reset is refused.
            # -r: no key repeat, or a synthetic key released late on a
            # loaded machine presses again in whichever window is next.
            read_end, write_end = os.pipe()
            proc = self.start(["Xvfb", ":%d" % n, "-displayfd", str(write_end), "-screen", "0",
                               screen, "-nolisten", "tcp", "-noreset", "-r"], "xvfb.log", os.environ,
                              (write_end,))
            os.close(write_end)
            # Xvfb writes the display number and a newline once it accepts
            # clients; the pipe closes unwritten when it ends first.
            try:
                number = read_until(read_end, lambda text: text.endswith(b"\n"),
                                    "Xvfb's display number", 20)
                self.display_name = ":" + number.decode().strip()
                return proc
            except WaitTimeout as e:
                failure = e
            finally:
                os.close(read_end)
            proc.stop()
            self.processes.remove(proc)
        raise WaitTimeout("Xvfb did not start on any of 20 displays: %s" % (
            failure or "all were taken"))

    def start(self, argv, log_name, env=None, pass_fds=(), cwd=None):
        proc = Process(argv, env or self.env, os.path.join(self.tmp, log_name), pass_fds, cwd)
        self.processes.append(proc)
        return proc

    def runtime_dir(self):
        """A runtime folder of the session's own (XDG_RUNTIME_DIR), only
        the user's, as Qt and D-Bus want it."""
        path = os.path.join(self.tmp, "runtime")
        os.makedirs(path, mode=0o700, exist_ok=True)
        return path

    def close(self):
        try:
            if self.x is not None:
                self.x.close()
        finally:
            for proc in reversed(self.processes):
                proc.stop()


def _atom_names(d, atoms):
    return {d.get_atom_name(a) for a in atoms}


class XClient:
    """One connection to the test's X server."""

    def __init__(self, name):
        self.d = display.Display(name)
        self.root = self.d.screen().root
        self.screen_size = (self.d.screen().width_in_pixels, self.d.screen().height_in_pixels)
        self._atoms = {}
        self._watched = set()
        self._spied = {}  # (window, property name) -> values read as they changed
        self._pongs = set()
        self._stamp = 0
        self._wm_probe = None  # an unmapped window of ours, for wm_sync
        self._wm_answers = 0
        self._configures = 0  # configure notifications seen, of any window
        # StructureNotify: Qt answers a ping on the root with that mask.
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask | X.StructureNotifyMask
                                    | X.PropertyChangeMask)
        # Raw pointer motion reaches the root whatever window is under the
        # pointer or grabs it: it tells when a faked move has been done.
        self.d.xinput_query_version()
        self.root.xinput_select_events([(xinput.AllDevices, xinput.RawMotionMask)])
        self.damage = None
        if self.d.has_extension("DAMAGE"):
            self.d.damage_query_version()
            self.damage = self.root.damage_create(damage.DamageReportNonEmpty)
        self.d.sync()

    def close(self):
        self.d.close()

    # ---- waiting ---------------------------------------------------------

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self.d.intern_atom(name)
        return self._atoms[name]

    def _drain(self):
        while self.d.pending_events():
            ev = self.d.next_event()
            if self.damage is not None and ev.type == self.d.extension_event.DamageNotify:
                self.d.damage_subtract(self.damage)
            elif ev.type == X.MapNotify:
                self.watch(ev.window)
            elif ev.type == X.DestroyNotify:
                # A later client may be given the same id.
                self._watched.discard(ev.window.id)
            elif ev.type == X.PropertyNotify:
                if self._wm_probe is not None and ev.window.id == self._wm_probe.id:
                    self._wm_answers += 1
                    continue
                key = (ev.window.id, self.d.get_atom_name(ev.atom))
                if key in self._spied:
                    self._spied[key].append(self.prop(ev.window.id, key[1]))
            elif ev.type == X.ConfigureNotify:
                self._configures += 1
            elif ev.type == X.ClientMessage and ev.window.id == self.root.id:
                fmt, data = ev.data
                if fmt == 32 and data[0] == self.atom("_NET_WM_PING"):
                    self._pongs.add(data[1])

    def _block(self, deadline):
        """Waits until the server sends something or the deadline passes."""
        self.d.flush()
        if not self.d.pending_events():
            left = deadline - time.monotonic()
            if left > 0:
                select.select([self.d.fileno()], [], [], left)
        self._drain()

    def wait(self, what, predicate, timeout=None, failing=None, seen=None):
        """Returns PREDICATE's first true answer, asking again after each
        batch of events; raises WaitTimeout naming WHAT. FAILING, when given,
        returns a reason to give up at once (the program ended). SEEN, when
        given, tells for the message what there was instead."""
        deadline = time.monotonic() + (timeout or TIMEOUT)
        while True:
            self._drain()
            answer = predicate()
            if answer:
                return answer
            reason = failing() if failing is not None else None
            if reason:
                raise WaitTimeout("gave up waiting for %s: %s" % (what, reason))
            if time.monotonic() >= deadline:
                raise WaitTimeout("timed out waiting for %s%s" % (
                    what, "; seen: " + seen() if seen else ""))
            self._block(deadline)

    def watch(self, wid):
        """Tells us of this window's map, configure and property changes."""
        wid = getattr(wid, "id", wid)
        if wid in self._watched:
            return
        self._watched.add(wid)
        try:
            # The window may be gone already (a frame the window manager
            # took down at once): the server's error comes later, so it is
            # caught rather than printed as a protocol error.
            self.d.create_resource_object("window", wid).change_attributes(
                event_mask=X.StructureNotifyMask | X.PropertyChangeMask | X.FocusChangeMask,
                onerror=error.CatchError(error.BadWindow))
        except error.XError:
            pass

    def spy(self, wid, name):
        """Starts recording the values a property takes, each read when its
        change is reported (a change undone by then shows the undone value,
        yet counts as a change); returns the list that fills."""
        self.watch(wid)
        self.d.sync()
        self._drain()
        # A new list: an earlier program's window may have had the same id.
        self._spied[(wid, name)] = []
        return self._spied[(wid, name)]

    def wm_sync(self, timeout=None):
        """A round trip through the window manager: once it answers, it has
        handled every event the server gave it before (a press it held the
        pointer for, to activate a window, has been handed on). It is asked
        for the frame extents of an unmapped window of ours."""
        if self._wm_probe is None:
            self._wm_probe = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent,
                                                     event_mask=X.PropertyChangeMask)
        self._wm_probe.delete_property(self.atom("_NET_FRAME_EXTENTS"))
        self.d.sync()
        self._drain()
        before = self._wm_answers
        ev = xevent.ClientMessage(
            window=self._wm_probe, client_type=self.atom("_NET_REQUEST_FRAME_EXTENTS"),
            data=(32, [0, 0, 0, 0, 0]))
        self.root.send_event(ev, event_mask=X.SubstructureRedirectMask
                             | X.SubstructureNotifyMask)
        self.wait("the window manager's answer", lambda: self._wm_answers > before, timeout)

    def ping(self, wid, timeout=None):
        """A round trip through the program owning WID: once it answers, it
        has read every event the server queued for it before the ping."""
        self._stamp += 1
        stamp = self._stamp
        ev = xevent.ClientMessage(
            window=self.window(wid), client_type=self.atom("WM_PROTOCOLS"),
            data=(32, [self.atom("_NET_WM_PING"), stamp, wid, 0, 0]))
        self.window(wid).send_event(ev, event_mask=X.NoEventMask)
        self.wait("the program's answer to a ping", lambda: stamp in self._pongs, timeout)

    def settle(self, wid, timeout=None):
        """Waits until the program owning WID and the window manager have
        answered every change so far, and no window moved meanwhile: what
        the program asks in answer to a move or a state (a window placed
        again) has been done before the caller goes on. Two pings: what the
        program queues while it reads the first it asks for before it reads
        the second; the window manager, asked next, has then handled it."""
        deadline = time.monotonic() + (timeout or TIMEOUT)
        quiet = 0
        while True:
            seen = self._configures
            for _ in range(2):
                self.ping(wid, max(deadline - time.monotonic(), 0.1))
            self.wm_sync(max(deadline - time.monotonic(), 0.1))
            # Qt answers a ping as it reads it, and hands the window events
            # read with it to the program only afterwards: what the program
            # asks in answer to those may come a round later.
            quiet = quiet + 1 if self._configures == seen else 0
            if quiet == 2:
                return
            if time.monotonic() >= deadline:
                raise WaitTimeout("timed out waiting for the windows to settle")

    # ---- properties ------------------------------------------------------

    def window(self, wid):
        return self.d.create_resource_object("window", getattr(wid, "id", wid))

    def prop(self, wid, name, kind=X.AnyPropertyType):
        try:
            p = self.window(wid).get_full_property(self.atom(name), kind)
        except error.XError:
            return None
        return None if p is None else p.value

    def wm_ready(self):
        """openbox manages windows: it sets its list of clients last in its
        start, after loading its theme and fonts, which under load takes
        seconds after it has announced itself."""
        value = self.prop(self.root, "_NET_SUPPORTING_WM_CHECK")
        return bool(value) and value[0] != 0 and self.prop(self.root, "_NET_CLIENT_LIST") is not None

    def clients(self):
        """The managed top-level windows, oldest first."""
        ids = list(self.prop(self.root, "_NET_CLIENT_LIST") or [])
        for wid in ids:
            self.watch(wid)
        return ids

    def title(self, wid):
        name = self.prop(wid, "_NET_WM_NAME", self.atom("UTF8_STRING"))
        if name is None:
            name = self.prop(wid, "WM_NAME")
        if name is None:
            return None
        return name.decode("utf-8", "replace") if isinstance(name, bytes) else str(name)

    def viewable(self, wid):
        try:
            return self.window(wid).get_attributes().map_state == X.IsViewable
        except error.XError:
            return False

    def pid_of(self, wid):
        value = self.prop(wid, "_NET_WM_PID", Xatom.CARDINAL)
        return value[0] if value else None

    def windows_titled(self, title):
        return [w for w in self.clients() if self.title(w) == title and self.viewable(w)]

    def shown(self, title):
        return bool(self.windows_titled(title))

    def all_titled(self, title):
        """Windows titled TITLE that exist, shown or hidden."""
        return self._all_titled(self.root, title)

    def count_titled(self, title):
        return len(self.all_titled(title))

    def _all_titled(self, parent, title):
        found = []
        try:
            children = self.window(parent).query_tree().children
        except error.XError:
            return found
        for child in children:
            if self.title(child.id) == title:
                found.append(child.id)
            found.extend(self._all_titled(child.id, title))
        return found

    def wait_window(self, title, timeout=None, failing=None):
        """The id of the visible window titled exactly TITLE (the first)."""
        return self.wait("a window titled %r" % title,
                         lambda: (self.windows_titled(title) or [None])[0], timeout, failing)

    def wait_gone(self, title, timeout=None):
        """Waits until no window titled TITLE is shown, and the window
        manager has taken its frame down too: openbox unmaps the frame only
        once it has read that the window went. A pointer moved meanwhile onto
        where the frame still stands leaves the window beneath and comes back
        into it with no move of its own there, and Qt (6.4, xcb), which takes
        no enter for a move, then drops the next move back to where the last
        one was as none at all: a circle left that way never hears of it."""
        self.wait("no window titled %r" % title, lambda: not self.windows_titled(title), timeout)
        self.wm_sync(timeout)

    def app_windows(self, pid):
        """Visible windows of the process: its managed windows and its
        menus and drop-downs (override-redirect windows)."""
        found = set()
        for child in self.root.query_tree().children:
            try:
                if child.get_attributes().map_state != X.IsViewable:
                    continue
            except error.XError:
                continue
            if self.pid_of(child.id) == pid:
                found.add(child.id)
        for wid in self.clients():
            if self.pid_of(wid) == pid and self.viewable(wid):
                found.add(wid)
        return found

    # ---- geometry --------------------------------------------------------

    def client_rect(self, wid):
        """The client area on the screen."""
        try:
            w = self.window(wid)
            geometry = w.get_geometry()
            origin = w.translate_coords(self.root, 0, 0)
        except error.XError:
            return None
        return Rect(-origin.x, -origin.y, geometry.width, geometry.height)

    def frame_extents(self, wid):
        value = self.prop(wid, "_NET_FRAME_EXTENTS", Xatom.CARDINAL)
        return Extents(*value) if value and len(value) == 4 else None

    def frame_rect(self, wid):
        """The outer (frame) rectangle: the client area and the frame the
        window manager reports around it; None before it reports one."""
        client, ext = self.client_rect(wid), self.frame_extents(wid)
        if client is None or ext is None:
            return None
        return Rect(client.x - ext.left, client.y - ext.top,
                    client.width + ext.left + ext.right, client.height + ext.top + ext.bottom)

    def work_area(self):
        value = self.prop(self.root, "_NET_WORKAREA", Xatom.CARDINAL)
        return Rect(*value[:4])

    def net_wm_state(self, wid):
        """Names of the _NET_WM_STATE atoms, without the prefix."""
        value = self.prop(wid, "_NET_WM_STATE", Xatom.ATOM) or []
        return {n.replace("_NET_WM_STATE_", "") for n in _atom_names(self.d, value)}

    def icccm_state(self, wid):
        """WM_STATE: 1 normal, 3 iconic, 0 withdrawn, None unset."""
        value = self.prop(wid, "WM_STATE")
        return value[0] if value else None

    def maximised(self, wid):
        """The frame rectangle when the window's frame spans the screen's
        width, else None."""
        frame = self.frame_rect(wid)
        return frame if frame and frame.width >= self.screen_size[0] else None

    def stacking(self):
        return list(self.prop(self.root, "_NET_CLIENT_LIST_STACKING") or [])

    def client_under_pointer(self):
        """The managed window (one with WM_STATE) under the pointer, frame
        included, or None."""
        def client_of(window):
            if self.prop(window.id, "WM_STATE") is not None:
                return window.id
            try:
                children = window.query_tree().children
            except error.XError:
                return None
            for child in children:
                found = client_of(child)
                if found:
                    return found
            return None
        child = self.root.query_pointer().child
        return client_of(child) if child else None

    def active_window(self):
        value = self.prop(self.root, "_NET_ACTIVE_WINDOW", Xatom.WINDOW)
        return value[0] if value else None

    def icon_sizes(self, wid):
        data = list(self.prop(wid, "_NET_WM_ICON", Xatom.CARDINAL) or [])
        sizes, i = [], 0
        while i + 1 < len(data):
            w, h = data[i], data[i + 1]
            sizes.append((w, h))
            i += 2 + w * h
        return sizes

    def wm_class(self, wid):
        value = self.prop(wid, "WM_CLASS", Xatom.STRING)
        if value is None:
            return None
        parts = (value.decode() if isinstance(value, bytes) else value).split("\0")
        return tuple(parts[:2])

    # ---- pixels ----------------------------------------------------------

    def grab(self, rect=None):
        rect = rect or Rect(0, 0, *self.screen_size)
        raw = self.root.get_image(rect.x, rect.y, rect.width, rect.height, X.ZPixmap, 0xFFFFFFFF)
        return Image(rect, raw.data)

    # ---- input -----------------------------------------------------------

    def pointer(self):
        p = self.root.query_pointer()
        return (p.root_x, p.root_y)

    def move_pointer(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=int(x), y=int(y))
        self.wait("the pointer at (%d, %d)" % (x, y), lambda: self.pointer() == (x, y), 5,
                  seen=lambda: "the pointer at %s" % (self.pointer(),))

    def button(self, press, number=1):
        xtest.fake_input(self.d, X.ButtonPress if press else X.ButtonRelease, number)
        self.d.sync()

    def release_buttons(self):
        """Releases any button a failed drag left held."""
        mask = self.root.query_pointer().mask
        for number in range(1, 6):
            if mask & (X.Button1Mask << (number - 1)):
                self.button(False, number)

    # ---- requests to the window manager ----------------------------------

    def _message(self, wid, type_name, data):
        data = (list(data) + [0] * 5)[:5]
        ev = xevent.ClientMessage(window=self.window(wid), client_type=self.atom(type_name),
                                  data=(32, data))
        self.root.send_event(ev, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.d.flush()

    def set_state(self, wid, add, *names):
        """Adds or removes _NET_WM_STATE atoms, as a pager does."""
        atoms = [self.atom("_NET_WM_STATE_" + n) for n in names] + [0]
        self._message(wid, "_NET_WM_STATE", [1 if add else 0, atoms[0], atoms[1], 2])

    def request_activate(self, wid):
        self._message(wid, "_NET_ACTIVE_WINDOW", [2, X.CurrentTime, 0])

    def minimise(self, wid):
        self._message(wid, "WM_CHANGE_STATE", [3])

    def has_focus(self, wid):
        """Whether the keyboard goes to WID (or a window inside it)."""
        focus = self.d.get_input_focus().focus
        while isinstance(focus, int) is False and focus not in (X.NONE, X.PointerRoot):
            if focus.id == wid:
                return True
            if focus.id == self.root.id:
                return False
            focus = focus.query_tree().parent
        return False

    def focus(self, wid):
        """Gives the keyboard to a window: asks the manager to activate it,
        asking once more if the first request is dropped, and at last sets
        the focus itself."""
        self.watch(wid)
        for _ in range(2):
            self.request_activate(wid)
            try:
                return self.wait("window %#x active with the keyboard" % wid,
                                 lambda: self.active_window() == wid and self.has_focus(wid), 5)
            except WaitTimeout:
                continue
        self.window(wid).set_input_focus(X.RevertToParent, X.CurrentTime)
        self.wait("window %#x with the keyboard" % wid, lambda: self.has_focus(wid), 5,
                  seen=lambda: "the keyboard in %s" % self.d.get_input_focus().focus)
