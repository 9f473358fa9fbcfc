"""Fixtures of the end-to-end tests. CTest runs each test function as a case
of its own (tests/e2e.cmake), inside dbus-run-session, and names the built
files in the environment:
  SETTINGS_EXE             the program
  SETTINGS_DAMAGED_PHOTO   the program built with a damaged photograph
  SETTINGS_PHOTO           the card photograph (its double beside it)
  SETTINGS_DRIVER_FIXTURE  a folder with a stand-in driver library
  SETTINGS_E2E_LAYOUT      the main window's layout as JSON
  SETTINGS_SOURCE_DIR      the source tree (packaging files)
  SETTINGS_VERSION         the project's version
E2E_SHOTS=folder keeps screenshots of the scenarios that take them.
"""
import os
import subprocess
import sys

import pytest

import guide
import xsession

ATSPI_CLIENT = os.path.join(os.path.dirname(__file__), "atspi_client.py")


def _env(name):
    value = os.environ.get(name)
    if not value:
        pytest.fail("%s is not set: run the end-to-end tests through ctest" % name)
    return value


@pytest.fixture(scope="session")
def settings_exe():
    return _env("SETTINGS_EXE")


@pytest.fixture(scope="session")
def layout():
    return guide.Layout(_env("SETTINGS_E2E_LAYOUT"))


@pytest.fixture(scope="session")
def x_sessions(tmp_path_factory):
    """The X session of the test function running now, started for its
    first case and closed when the next function starts, or at the end."""
    current = {}

    def get(function, screen, monitors):
        if current.get("function") is not function:
            if current.get("session"):
                current.pop("session").close()
            current["function"] = function
            current["session"] = xsession.Session(tmp_path_factory.mktemp("x"), screen, monitors)
        return current["session"]
    yield get
    if current.get("session"):
        current["session"].close()


@pytest.fixture
def session(request, x_sessions):
    """A fresh Xvfb with openbox for each test function, shared by its table
    of cases, as CTest runs them (one function a process), also when a whole
    file is run at once: the screen from a "screen" mark (1280x1024
    otherwise), its monitors from a "monitors" mark."""
    screen = request.node.get_closest_marker("screen")
    monitors = request.node.get_closest_marker("monitors")
    return x_sessions(request.function, screen.args[0] if screen else "1280x1024x24",
                      monitors.args if monitors else ())


@pytest.fixture
def keep_shot(session):
    """keep_shot(name, rect=None): keeps a screenshot (of RECT only, when
    given) to look at, when E2E_SHOTS names a folder."""
    folder = os.environ.get("E2E_SHOTS")

    def keep(name, rect=None):
        if folder:
            os.makedirs(folder, exist_ok=True)
            session.x.grab(rect).save(os.path.join(folder, name + ".ppm"))
    return keep


class App:
    """The program running in a session, with its main window found."""

    def __init__(self, session, layout, proc):
        self.session, self.x, self.layout, self.proc = session, session.x, layout, proc
        self.main = None
        self.board = None

    @property
    def pid(self):
        return self.proc.pid

    def failing(self):
        return None if self.proc.running() else "the program ended: " + self.proc.log()[-2000:]

    def wait_window(self, title, timeout=None):
        return self.x.wait_window(title, timeout, self.failing)

    def wait_main(self, timeout=None, width=None):
        """The main window, maximised: its frame spans the screen's width
        (or WIDTH, a monitor's)."""
        self.main = self.wait_window(guide.MAIN, timeout)
        width = width or self.x.screen_size[0]
        self.x.wait("the main window maximised",
                    lambda: (f := self.x.frame_rect(self.main)) and f.width >= width, timeout,
                    self.failing)
        self.board = guide.Board(self.layout, self.x, self.main)
        return self.main

    def wait_box(self, title, besides=None, timeout=20):
        """A message box: the program's shown window titled TITLE other than
        BESIDES (a dialog that shares its title). Once it is found the
        program has also taken in all it was told before."""
        box = self.x.wait("a box titled %r" % title, lambda: next(
            (w for w in self.x.windows_titled(title) if w != besides), None), timeout,
            self.failing)
        self.x.ping(box)
        return box

    def answer_box(self, box, key):
        """Answers a box with a key typed into it; returns once it is gone."""
        self.x.focus(box)
        self.key(key)
        self.x.wait("the box answered with " + key, lambda: not self.x.viewable(box), 10,
                    self.failing)

    def said(self, title):
        """What the program's shown windows titled TITLE say, label by label,
        as a screen reader reads them (AT-SPI: the program must have been
        started by start_accessible)."""
        r = subprocess.run([sys.executable, ATSPI_CLIENT, str(self.pid), "texts", title],
                           capture_output=True, text=True, env=self.session.env)
        assert r.returncode == 0, "atspi texts %r: %s" % (title, r.stderr)
        return r.stdout

    def click(self, x=None, y=None, number=1):
        """A click as a hand makes it: the program has the press before the
        release comes. On a window that is not active openbox holds the
        pointer, activates the window and only then hands the press on; a
        release sent meanwhile is reported where the pointer is by the time
        it is handed on, off the circle it was meant for."""
        if x is not None:
            self.x.move_pointer(x, y)
        self.x.button(True, number)
        self.x.wm_sync()
        self.x.ping(self.x.client_under_pointer() or self.main)
        self.x.button(False, number)

    def key(self, *keys):
        self.x.key(*keys, env=self.session.env)

    def open_menu(self, window, letter):
        """Opens a menu of a window's menu bar with Alt and its mnemonic and
        returns the drop-down's window. A window of the program that takes
        the focus for itself meanwhile (a popup, a help window) swallows
        the keys: then the window is focused and the keys typed again."""
        for attempt in range(3):
            self.x.focus(window)
            before = self.x.app_windows(self.pid)
            self.key("alt+" + letter)
            try:
                return self.x.wait_new_window(self.pid, before, 5)
            except AssertionError:
                if attempt == 2:
                    raise AssertionError("alt+%s opened no menu; the focus is in %s" % (
                        letter, self.x.d.get_input_focus().focus))

    def wait_menu_closed(self, menu):
        self.x.wait("the menu closed", lambda: menu not in self.x.app_windows(self.pid), 10)

    def choose_option(self, title):
        """Chooses an option's entry in the Settings menu from the keyboard,
        which opens its popup pinned (or closes it when checked)."""
        menu = self.open_menu(self.main, "s")
        self.key(*["Down"] * self.layout.options.index(title), "Return")
        return menu

    def shown_popups(self):
        return [t for t in self.layout.options if self.x.shown(t)]

    def press_button(self, popup_window, title, button):
        """Clicks a button of a popup: NextButton, DoneButton..."""
        client = self.x.client_rect(popup_window)
        r = self.layout.popup_for(title).buttons[button]
        # Buttons keep their distance from the popup's bottom and sides.
        designed = self.layout.popup_for(title).client
        x = client.x + r.x + r.width // 2
        if button != "PreviousButton":
            x += (client.width - designed.width) // (2 if button == "NextButton" else 1)
        y = client.y + client.height - (designed.height - r.y) + r.height // 2
        self.click(x, y)

    def hover(self, highlight):
        """Moves the pointer onto a circle and returns its popup's window."""
        x = self.x
        centre = self.board.circle_centre(highlight)
        x.move_pointer(*centre)
        try:
            return self.wait_window(highlight.title, 10)
        except xsession.WaitTimeout:
            under = x.client_under_pointer()
            windows = ["%#x %s, state %s" % (w, "viewable" if x.viewable(w) else "unmapped",
                                            sorted(x.net_wm_state(w)))
                       for w in x.all_titled(highlight.title)]
            raise AssertionError(
                "no popup titled %r after the pointer went to %s (at %s now, over %r); main "
                "frame %s; windows so titled: %s; open: %s" % (
                    highlight.title, centre, x.pointer(), under and x.title(under),
                    x.frame_rect(self.main), windows or "none", self.shown_popups()))

    def unmaximise(self, monitor=None):
        """Un-maximises the main window, as its frame's button does; the
        program then fills the work area (of its monitor) with its frame."""
        x, wid = self.x, self.main
        # openbox gives a maximised window a frame without borders, and sets
        # the frame of the normal window after the state: until then the
        # maximised client and frame still add up to the work area.
        maximised_frame = x.frame_extents(wid)
        x.set_state(wid, False, "MAXIMIZED_VERT", "MAXIMIZED_HORZ")
        area = self.work_area(monitor)
        try:
            x.wait("the un-maximised main window filling the work area", lambda: not {
                "MAXIMIZED_VERT", "MAXIMIZED_HORZ"} & x.net_wm_state(wid)
                and x.frame_extents(wid) != maximised_frame
                and x.frame_rect(wid) == area, 10)
        except AssertionError:
            raise AssertionError("un-maximised main window: frame %s, states %s, work area %s"
                                 % (x.frame_rect(wid), x.net_wm_state(wid), area))
        # The program places its main window when it leaves the state: a
        # move made before that is done would be undone by it.
        x.settle(wid)

    def work_area(self, monitor=None):
        """The work area, within a monitor's rectangle when given."""
        area = self.x.work_area()
        return area.intersect(monitor) if monitor else area

    def place_frame(self, wid, frame):
        """Moves and sizes a window's frame as a user would, and waits until
        it stands there and the program has answered the move."""
        x = self.x
        ext = x.frame_extents(wid)
        subprocess.run(["wmctrl", "-i", "-r", str(wid), "-e", "0,%d,%d,%d,%d" % (
            frame.x + ext.left, frame.y + ext.top, frame.width - ext.left - ext.right,
            frame.height - ext.top - ext.bottom)], env=self.session.env, check=True)
        try:
            x.wait("the frame at %s" % frame, lambda: x.frame_rect(wid) == frame, 10)
        except AssertionError:
            raise AssertionError("window %#x: frame %s, expected %s" % (wid, x.frame_rect(wid),
                                                                      frame))
        x.settle(wid)

    def wait_frame_at(self, wid, place, what):
        """Waits until a window's frame has its corner at PLACE; returns the
        frame."""
        x = self.x
        try:
            return x.wait("%s at %s" % (what, place),
                          lambda: (f := x.frame_rect(wid)) and (f.x, f.y) == place and f, 10)
        except AssertionError:
            raise AssertionError("%s: frame %s, expected at %s" % (what, x.frame_rect(wid),
                                                                  place))

    def rest(self):
        """Moves the pointer to a resting place left of the photograph, clear
        of every circle and popup, and returns it."""
        ox, oy = self.board.wait_origin()
        point = (ox - 60, max(oy + 20, 30))
        self.x.move_pointer(*point)
        return point

    def close_instructions(self):
        """Closes the instructions that open by themselves over the
        photograph with their close box (which only hides them)."""
        help_window = self.wait_window(guide.INSTRUCTIONS)
        self.close_box(help_window)
        self.x.wait_gone(guide.INSTRUCTIONS, 10)
        return help_window

    def settle(self, popup, highlight):
        """Waits, as a user's eye does, until a popup opened from a circle
        stands at its designed place (the main window maximised) and the
        program has taken in all it was told."""
        self.wait_frame_at(popup, self.board.designed_place(highlight.panel),
                           "'%s'" % highlight.title)
        self.x.ping(self.main)

    def close_box(self, wid):
        """Clicks the close box: openbox puts it rightmost on the title bar."""
        client, ext = self.x.client_rect(wid), self.x.frame_extents(wid)
        assert ext.top > 0, "window %#x has no title bar" % wid
        self.click(client.right + ext.right - 8, client.y - ext.top // 2)


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    """Keeps each phase's report on the test, for fixtures to see whether
    the test failed."""
    outcome = yield
    report = outcome.get_result()
    setattr(item, "report_" + report.when, report)


@pytest.fixture
def start_app(request, session, layout, settings_exe):
    """start_app(argv=None, cwd=None, **env): the program started in the
    session (in folder CWD), with variables set, or unset where None. When
    the test fails, what the program wrote is printed with it."""
    started = []

    def start(argv=None, log_name="app.log", cwd=None, **env):
        proc = session.start_app(argv or [settings_exe], log_name, cwd, **env)
        started.append(proc)
        return App(session, layout, proc)
    yield start
    session.x.release_buttons()
    for proc in reversed(started):
        proc.stop()
    report = getattr(request.node, "report_call", None)
    if report is not None and report.failed:
        for proc in started:
            print("---- %s wrote:\n%s" % (os.path.basename(proc.log_path), proc.log()))


@pytest.fixture
def start_accessible(session, start_app):
    """start_app with the program open to screen readers (App.said). The
    accessibility bus is started first: the program joins it at start-up,
    rather than when the first reader starts it. Its socket goes in a
    folder of this session's own: without XDG_RUNTIME_DIR every bus of the
    user shares one path in the home folder, and a test running beside this
    one takes it over."""
    def dbus(*args):
        subprocess.run(["dbus-send", "--session", "--print-reply", "--reply-timeout=20000",
                        *args], env=session.env, capture_output=True, check=True)

    def start(argv=None, **env):
        runtime = os.path.join(session.tmp, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        dbus("--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
             "org.freedesktop.DBus.UpdateActivationEnvironment",
             "dict:string:string:XDG_RUNTIME_DIR,%s,DISPLAY,%s" % (
                 runtime, session.display_name))
        dbus("--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress")
        return start_app(argv, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **env)
    return start


@pytest.fixture
def app(start_app):
    """The program started, its main window maximised."""
    a = start_app()
    a.wait_main()
    return a


@pytest.fixture
def ready(app):
    """The program with its instructions closed and the pointer at rest."""
    app.close_instructions()
    app.rest()
    return app


def pytest_configure(config):
    config.addinivalue_line("markers", "screen(size): the Xvfb screen, WxHxD")
    config.addinivalue_line("markers", "monitors(*rects): monitors the screen is split into")

