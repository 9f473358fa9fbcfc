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

import pytest

import guide
import xsession
from program import Program
from screen_reader import ScreenReader
from user import User
from windows import Windows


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
    """The program started in a session, by concern: its process
    (program), its windows as the X server reports them (windows), a user's
    hands on the pointer and the keyboard (user), and a screen reader's
    view of it (reader, for a program started open to screen readers)."""

    def __init__(self, session, layout, program):
        self.session, self.x, self.layout = session, session.x, layout
        self.program = program
        self.windows = Windows(session, layout, program)
        self.user = User(session, layout, self.windows)
        self.reader = ScreenReader(session, program)

    @property
    def main(self):
        """The main window, once windows.wait_main has found it."""
        return self.windows.main

    @property
    def board(self):
        """Where the photograph stands on the screen (guide.Board)."""
        return self.windows.board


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
        program = Program(session, argv or [settings_exe], log_name, cwd, **env)
        started.append(program)
        return App(session, layout, program)
    yield start
    session.x.release_buttons()
    for program in reversed(started):
        program.stop()
    report = getattr(request.node, "report_call", None)
    if report is not None and report.failed:
        for program in started:
            print("---- %s wrote:\n%s" % (program.log_name, program.log()))


@pytest.fixture
def start_accessible(session, start_app):
    """start_app with the program open to screen readers (App.reader). The
    accessibility bus is started first: the program joins it at start-up,
    rather than when the first reader starts it. Its socket goes in a
    folder of this session's own: without XDG_RUNTIME_DIR every bus of the
    user shares one path in the home folder, and a test running beside this
    one takes it over."""
    def dbus(*args):
        xsession.run(["dbus-send", "--session", "--print-reply", "--reply-timeout=20000",
                      *args], session.env, capture_output=True, check=True)

    def start(argv=None, **env):
        runtime = session.runtime_dir()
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
    a.windows.wait_main()
    return a


@pytest.fixture
def ready(app):
    """The program with its instructions closed and the pointer at rest."""
    app.user.close_instructions()
    app.user.rest()
    return app


def pytest_configure(config):
    config.addinivalue_line("markers", "screen(size): the Xvfb screen, WxHxD")
    config.addinivalue_line("markers", "monitors(*rects): monitors the screen is split into")

