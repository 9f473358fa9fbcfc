"""A screen reader's view of the real program over AT-SPI: the "Settings"
menu lists the four options, a jumper drawing of the protocol popup tells
its name and state, and changing the protocol with the keyboard changes the
state it tells."""
import os
import subprocess
import sys

import pytest

CLIENT = os.path.join(os.path.dirname(__file__), "atspi_client.py")


def atspi(app, *args):
    r = subprocess.run([sys.executable, CLIENT, str(app.pid), *args], capture_output=True,
                       text=True, env=app.session.env)
    assert r.returncode == 0, "atspi %s: status %d, %r %r" % (" ".join(args), r.returncode,
                                                             r.stdout, r.stderr)
    return r.stdout.splitlines()


def test_atspi(start_accessible, layout):
    pytest.importorskip("pyatspi")
    app = start_accessible()
    app.wait_main()
    # The instructions open by themselves shortly after start-up; wait for
    # them so that they do not take the keyboard from the popup later.
    app.wait_window("Instructions for Settings utility")

    assert sorted(atspi(app, "options")) == sorted(layout.options)

    title = "Communication Protocol"
    atspi(app, "open", title)
    popup = app.wait_window(title)
    names = atspi(app, "names", title)
    for want in ["combo box: Communication Protocol", "push button: Previous",
                 "push button: Next", "push button: Done", "check box: RS422",
                 "check box: RS485-A"]:
        assert want in names, "no %r in the popup: %s" % (want, names)
    assert atspi(app, "state", title, "RS485-A") == ["RS485-A: fitted"]
    assert atspi(app, "state", title, "RS422") == ["RS422: open"]

    # RS-422 chosen from the keyboard in the popup's combo box; the jumper
    # drawings repaint, which wakes the wait.
    app.x.focus(popup)
    atspi(app, "focus", title, title)
    app.key("Down")
    told = {}

    def changed():
        told["RS422"] = atspi(app, "state", title, "RS422")
        return told["RS422"] == ["RS422: fitted"]
    try:
        app.x.wait("RS422 told as fitted", changed, 10)
    except AssertionError:
        raise AssertionError("after Down: %s" % told)
    assert atspi(app, "state", title, "RS485-A") == ["RS485-A: open"]
