"""AT-SPI client for the accessibility end-to-end test: reads the program's
accessible tree the way a screen reader does.

  atspi_client.py PID options            the "Settings" menu's entries
  atspi_client.py PID open ENTRY         presses a "Settings" menu entry
  atspi_client.py PID menu MENU ENTRY    presses an entry of another menu
  atspi_client.py PID state WINDOW NAME  "name: state" of a jumper drawing
  atspi_client.py PID focus WINDOW NAME  focuses the named focusable control
  atspi_client.py PID names WINDOW       role and name of every named control
  atspi_client.py PID role WINDOW        the role of the window WINDOW itself
  atspi_client.py PID texts WINDOW       the labels of every shown window WINDOW

Exit status 0 on success; 1 with a message on stderr when something is
missing. Run it with the system's python3, which has pyatspi.
"""
import sys

import pyatspi
from gi.repository import GLib

TIMEOUT = 20
# What may bring what a wait looks for: an application joining the desktop,
# a window or a child made, a name, a description or a state changed.
EVENTS = ("object", "window")


def fail(message):
    print("atspi: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, find):
    """FIND's first answer that is not None, asked again at each event of
    the accessible trees; fails naming WHAT after TIMEOUT seconds. A program
    sends only the events someone listens to: the listener is registered
    before the first look, whose calls to the program reach it after the
    registry's word of the listener, so no change after that look goes
    untold."""
    found = []
    timer = None  # set while the loop runs

    def look(event=None):
        if not found and (answer := find()) is not None:
            found.append(answer)
            if timer is not None:
                pyatspi.Registry.stop()

    def give_up():
        nonlocal timer
        timer = None
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(look, *EVENTS)
    try:
        look()
        if not found:
            timer = GLib.timeout_add_seconds(TIMEOUT, give_up)
            # gil=False: no idle callback that sleeps between events.
            pyatspi.Registry.start(gil=False)
    finally:
        pyatspi.Registry.deregisterEventListener(look, *EVENTS)
        if timer is not None:
            GLib.source_remove(timer)
    if not found:
        fail("not found: " + what)
    return found[0]


def application(pid):
    def find():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                continue
        return None
    return wait_for("application of process %d" % pid, find)


def descendants(node):
    try:
        children = list(node)
    except Exception:
        return
    for child in children:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def first(node, role, name=None):
    for child in descendants(node):
        try:
            if child.getRole() == role and (name is None or child.name == name):
                return child
        except Exception:
            continue
    return None


def top_menu(app, title="Settings"):
    """The drop-down of the menu bar's item TITLE."""
    def find():
        item = first(app, pyatspi.ROLE_MENU_ITEM, title)
        return first(item, pyatspi.ROLE_POPUP_MENU) if item is not None else None
    return wait_for("the %s menu" % title, find)


def press(menu, title):
    entry = wait_for("entry " + title,
                     lambda: next((i for i in menu if i.name == title), None))
    action = entry.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    index = names.index("press") if "press" in names else 0
    if not action.doAction(index):
        fail("the entry %s refused its action" % title)


def window(app, title):
    def find():
        for child in app:
            if child is not None and child.name == title:
                return child
        return None
    return wait_for("window " + title, find)


def named(node, name, state=None):
    """The first descendant called NAME (and in STATE, when given)."""
    def find():
        for child in descendants(node):
            if child.name == name and (state is None or child.getState().contains(state)):
                return child
        return None
    return wait_for(name + " in " + node.name, find)


def main(argv):
    if len(argv) < 3:
        fail(__doc__)
    app = application(int(argv[1]))
    command, args = argv[2], argv[3:]
    if command == "options":
        menu = top_menu(app)
        entries = wait_for("entries of the Settings menu",
                           lambda: [item.name for item in menu] or None)
        print("\n".join(entries))
    elif command == "open":
        press(top_menu(app), args[0])
    elif command == "menu":
        press(top_menu(app, args[0]), args[1])
    elif command == "state":
        jumper = named(window(app, args[0]), args[1])
        print("%s: %s" % (jumper.name, jumper.description))
    elif command == "focus":
        # The option panel carries the combo box's name too, but cannot focus.
        control = named(window(app, args[0]), args[1], pyatspi.STATE_FOCUSABLE)
        if not control.queryComponent().grabFocus():
            fail("cannot focus " + args[1])
        wait_for(args[1] + " focused",
                 lambda: control.getState().contains(pyatspi.STATE_FOCUSED) or None)
    elif command == "role":
        print(window(app, args[0]).getRoleName())
    elif command == "names":
        for child in descendants(window(app, args[0])):
            if child.name:
                print("%s: %s" % (child.getRoleName(), child.name))
    elif command == "texts":
        # Message boxes share their title with the dialog that raised them,
        # which may still exist, hidden.
        for child in app:
            try:
                if child is None or child.name != args[0] or \
                        not child.getState().contains(pyatspi.STATE_SHOWING):
                    continue
            except Exception:
                continue
            for control in descendants(child):
                if control.getRole() == pyatspi.ROLE_LABEL and control.name:
                    print(control.name)
    else:
        fail("unknown command " + command)


if __name__ == "__main__":
    main(sys.argv)
