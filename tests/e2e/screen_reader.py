"""The program as a screen reader finds it, over AT-SPI: atspi_client.py,
run with the system's Python, which has pyatspi. The program must have been
started open to screen readers (the start_accessible fixture)."""
import os
import sys

import xsession

CLIENT = os.path.join(os.path.dirname(__file__), "atspi_client.py")
# Longer than the client's own waits, up to three in a command: they fail
# first and name what they did not find.
CLIENT_TIMEOUT = 90


class ScreenReader:
    def __init__(self, session, program):
        self.env, self.program = session.env, program

    def ask(self, *args):
        """The lines of the client's answer to a command (see
        atspi_client.py); its own waits end in failing to find something,
        which is told here."""
        r = xsession.run([sys.executable, CLIENT, str(self.program.pid), *args], self.env,
                         CLIENT_TIMEOUT, capture_output=True, text=True)
        if r.returncode != 0:
            raise xsession.WaitTimeout("atspi %s: status %d, %r %r" % (
                " ".join(args), r.returncode, r.stdout, r.stderr))
        return r.stdout.splitlines()

    def said(self, title):
        """What the program's shown windows titled TITLE say, label by
        label, one a line."""
        return "\n".join(self.ask("texts", title))
