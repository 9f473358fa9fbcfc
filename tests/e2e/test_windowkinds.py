"""Each kind of window as openbox has it, read from the X server. An option
window offers close, move and resize, and neither maximise nor minimise,
which it refuses: in its allowed actions, its window type and its Motif
hints. The instructions offer every action. Both stay above the main
window when it is activated or clicked, and under another program's window
activated over them, and they come back above it with the keyboard. A
message box, a file dialog and the print preview come up above an open
option window with the keyboard."""
import pytest
from Xlib import X, Xatom, display

import guide

# _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
MWM_HINTS_FUNCTIONS, MWM_HINTS_DECORATIONS = 1, 2
MWM_FUNC = {"RESIZE": 2, "MOVE": 4, "MINIMIZE": 8, "MAXIMIZE": 16, "CLOSE": 32}
MWM_DECOR = {"BORDER": 2, "RESIZEH": 4, "TITLE": 8, "MENU": 16, "MINIMIZE": 32, "MAXIMIZE": 64}
STATE_CHANGES = {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "MINIMIZE"}


def option_window(app):
    """The clock's option window, pinned from the Settings menu."""
    app.user.close_instructions()
    app.user.rest()
    title = app.layout.highlight("ClockHighlight").title
    app.user.choose_option(title)
    window = app.windows.wait_window(title, 10)
    app.windows.settled_frame(window)
    return window


def instructions(app):
    window = app.windows.wait_window(guide.INSTRUCTIONS)
    app.windows.settled_frame(window)
    app.user.rest()
    return window


OPEN = {"option": option_window, "instructions": instructions}


def allowed_actions(x, wid):
    value = x.prop(wid, "_NET_WM_ALLOWED_ACTIONS", Xatom.ATOM) or []
    return {x.d.get_atom_name(a).replace("_NET_WM_ACTION_", "") for a in value}


def window_types(x, wid):
    value = x.prop(wid, "_NET_WM_WINDOW_TYPE", Xatom.ATOM) or []
    return [x.d.get_atom_name(a).replace("_NET_WM_WINDOW_TYPE_", "") for a in value]


def motif(x, wid, field, names):
    """The names among NAMES that the Motif hints' functions (field 1) or
    decorations (field 2) hold; None when the hints leave that field out."""
    value = x.prop(wid, "_MOTIF_WM_HINTS")
    flag = MWM_HINTS_FUNCTIONS if field == 1 else MWM_HINTS_DECORATIONS
    if not value or not value[0] & flag:
        return None
    return {name for name, bit in names.items() if value[field] & bit}


# The window, the actions offered, the Motif functions and decorations (the
# window menu holds the close box; there is no decoration of its own for
# it), and the window type openbox goes by (the first it knows).
KINDS = [
    ("option", {"CLOSE", "MOVE", "RESIZE"}, {"CLOSE", "MOVE", "RESIZE"},
     {"BORDER", "RESIZEH", "TITLE", "MENU"}, "TOOLBAR"),
    ("instructions", {"CLOSE", "MOVE", "RESIZE"} | STATE_CHANGES,
     {"CLOSE", "MOVE", "RESIZE", "MINIMIZE", "MAXIMIZE"},
     {"BORDER", "RESIZEH", "TITLE", "MENU", "MINIMIZE", "MAXIMIZE"}, None),
]


@pytest.mark.parametrize("kind,actions,functions,decorations,wm_type", KINDS,
                         ids=[k[0] for k in KINDS])
def test_caption_buttons(start_app, kind, actions, functions, decorations, wm_type):
    """The window manager offers what the window does: an option window is
    never maximised or minimised on its own, and keeps a caption bar with
    a close box and its borders."""
    app = start_app()
    app.windows.wait_main()
    x = app.x
    window = OPEN[kind](app)
    offered = allowed_actions(x, window)
    assert offered & (actions | STATE_CHANGES) == actions, \
        "%s window: openbox offers %s" % (kind, sorted(offered))
    assert motif(x, window, 1, MWM_FUNC) == functions
    assert motif(x, window, 2, MWM_DECOR) == decorations
    types = window_types(x, window)
    if wm_type:
        assert types[:1] == [wm_type], "%s window: types %s" % (kind, types)
    ext = x.frame_extents(window)
    assert ext.top > ext.bottom > 0 and ext.left > 0 and ext.right > 0, \
        "%s window: frame %s" % (kind, ext)


def stacked_above(x, upper, lower):
    stack = x.stacking()
    return upper in stack and lower in stack and stack.index(upper) > stack.index(lower)


@pytest.mark.parametrize("kind", ["option", "instructions"])
@pytest.mark.parametrize("how", ["activated", "clicked"])
def test_above_main_window(start_app, kind, how):
    """The main window activated or clicked comes up under the window."""
    app = start_app()
    app.windows.wait_main()
    x = app.x
    window = OPEN[kind](app)
    if how == "activated":
        x.focus(app.main)
    else:
        app.user.click(*x.pointer())
        x.wait("the main window active", lambda: x.active_window() == app.main, 10)
    x.wm_sync()
    assert stacked_above(x, window, app.main), "%s window %#x under the main window: %s" % (
        kind, window, [hex(w) for w in x.stacking()])


@pytest.mark.parametrize("kind", ["option", "instructions"])
def test_other_program_covers(start_app, session, kind):
    """Another program's window activated covers the window like any of the
    program's; activated again, the window comes back above it with the
    keyboard."""
    app = start_app()
    app.windows.wait_main()
    x = app.x
    window = OPEN[kind](app)
    assert "ABOVE" not in x.net_wm_state(window), "%s window stays above other programs" % kind
    other = display.Display(session.display_name)
    try:
        bare = other.screen().root.create_window(
            0, 0, 1000, 900, 0, X.CopyFromParent, event_mask=X.StructureNotifyMask)
        bare.set_wm_name("Another program")
        bare.map()
        other.sync()
        x.wait("the other program's window framed",
               lambda: x.viewable(bare.id) and x.frame_extents(bare.id), 10)
        x.request_activate(bare.id)
        x.wait("the other program's window above the %s window" % kind,
               lambda: x.active_window() == bare.id and stacked_above(x, bare.id, window), 10,
               seen=lambda: "active %s, stacking %s, states %s" % (
                   x.active_window(), [hex(w) for w in x.stacking()],
                   sorted(x.net_wm_state(window))))

        x.request_activate(window)
        x.wait("the %s window back above with the keyboard" % kind,
               lambda: x.active_window() == window and x.has_focus(window)
               and stacked_above(x, window, bare.id), 10)
    finally:
        other.close()


def about_box(app):
    app.user.open_menu(app.main, "h")
    app.user.key("a")
    return "About Twinport Settings"


def file_dialog(app):
    app.x.focus(app.main)
    app.user.key("ctrl+s")
    return "Save Settings As"


def print_preview(app):
    app.x.focus(app.main)
    app.user.key("ctrl+p")
    return "Print Setup Sheet"


FRONT = [about_box, file_dialog, print_preview]


@pytest.mark.parametrize("open_window", FRONT, ids=[f.__name__ for f in FRONT])
def test_in_front_of_option_window(start_app, tmp_path, open_window):
    """A box or dialog, no more above other programs than the option
    windows, comes up above an open one, with the keyboard."""
    home = tmp_path / "home"
    (home / "Documents").mkdir(parents=True)
    app = start_app(HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"))
    app.windows.wait_main()
    x = app.x
    popup = option_window(app)
    title = open_window(app)
    window = app.windows.wait_window(title, 20)
    x.wait("%r above the option window, with the keyboard" % title,
           lambda: x.active_window() == window and x.has_focus(window)
           and stacked_above(x, window, popup), 10,
           seen=lambda: "active %s, stacking %s" % (x.active_window(),
                                                     [hex(w) for w in x.stacking()]))
    assert "ABOVE" not in x.net_wm_state(window)
    app.user.key("Escape")
    x.wait("%r closed" % title, lambda: not x.viewable(window), 10, app.program.failing)
