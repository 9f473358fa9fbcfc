"""The program under test as a process: started in a test's X session,
running or ended, its exit status, and all it wrote; or run with no display
at all."""
import os

import xsession

# What tells a program where its display is, and which window system to try.
DISPLAY_VARIABLES = ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                     "XDG_SESSION_TYPE")


def headless_env(**env):
    """The tests' environment with no display in it, and ENV set."""
    environment = {k: v for k, v in os.environ.items() if k not in DISPLAY_VARIABLES}
    environment.update(env)
    return environment


def run_headless(argv, **env):
    """Runs the program with no display at all, ENV set, to its end:
    (status, what it wrote on stdout, what on stderr)."""
    r = xsession.run(argv, headless_env(**env), capture_output=True, text=True)
    return r.returncode, r.stdout, r.stderr


class Program:
    """The program started under a session's X server. What it writes, on
    either stream, goes to one log file in the session's folder."""

    def __init__(self, session, argv, log_name="app.log", cwd=None, **env):
        """ENV: variables to set, or to unset where None."""
        environment = dict(session.env, QT_QPA_PLATFORM="xcb")
        for name, value in env.items():
            if value is None:
                environment.pop(name, None)
            else:
                environment[name] = value
        self.process = session.start(argv, log_name, environment, cwd=cwd)

    @property
    def pid(self):
        return self.process.pid

    @property
    def log_name(self):
        return os.path.basename(self.process.log_path)

    def running(self):
        return self.process.running()

    def failing(self):
        """Why waiting for the program's windows is no use any more (it
        ended, and the end of what it wrote), or None while it runs."""
        return None if self.running() else "the program ended: " + self.log()[-2000:]

    def log(self):
        return self.process.log()

    def wait_exit(self, timeout=None):
        """The exit status, once the program has ended by itself."""
        return self.process.wait_exit(timeout)

    def stop(self):
        self.process.stop()
