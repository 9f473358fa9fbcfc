"""A screen reader's view of the real program over AT-SPI: its windows are
windows named by their captions, the "Settings" menu lists the four
options, a jumper drawing of the protocol popup tells its name and state,
and changing the protocol with the keyboard changes the state it tells."""
import pytest


def test_atspi(start_accessible, layout):
    pytest.importorskip("pyatspi")
    app = start_accessible()
    app.windows.wait_main()
    # The instructions open by themselves shortly after start-up; wait for
    # them so that they do not take the keyboard from the popup later.
    app.windows.wait_window("Instructions for Settings utility")
    # A window, not a "filler": AT-SPI calls a titled top-level window a
    # frame, as it calls the main window.
    assert app.reader.ask("role", "Instructions for Settings utility") == ["frame"]

    assert sorted(app.reader.ask("options")) == sorted(layout.options)

    title = "Communication Protocol"
    app.reader.ask("open", title)
    popup = app.windows.wait_window(title)
    assert app.reader.ask("role", title) == ["frame"]
    names = app.reader.ask("names", title)
    for want in ["combo box: Communication Protocol", "push button: Previous",
                 "push button: Next", "push button: Done", "check box: RS422",
                 "check box: RS485-A"]:
        assert want in names, "no %r in the popup: %s" % (want, names)
    assert app.reader.ask("state", title, "RS485-A") == ["RS485-A: fitted"]
    assert app.reader.ask("state", title, "RS422") == ["RS422: open"]

    # RS-422 chosen from the keyboard in the popup's combo box; the jumper
    # drawings repaint, which wakes the wait.
    app.x.focus(popup)
    app.reader.ask("focus", title, title)
    app.user.key("Down")
    told = {}

    def changed():
        told["RS422"] = app.reader.ask("state", title, "RS422")
        return told["RS422"] == ["RS422: fitted"]
    app.x.wait("RS422 told as fitted after Down", changed, 10, seen=lambda: str(told))
    assert app.reader.ask("state", title, "RS485-A") == ["RS485-A: open"]
