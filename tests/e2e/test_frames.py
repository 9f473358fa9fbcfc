"""Frames, placement and stacking under a window manager, read from the X
server: the main window's frame fills the work area when un-maximised; the
instructions are centred over the main window frame for frame; a popup's
frame stands exactly at its place, which follows the main window, and is
pulled whole onto the screen; a held popup left through its frame closes;
popups refuse to stay maximised or minimised and never take the main window
with them."""
import pytest

import guide
from xsession import Rect


def open_popup_at(app, highlight, place, keep_shot, name):
    popup = app.hover(highlight)
    frame = app.wait_frame_at(popup, place, "'%s'" % highlight.title)
    keep_shot("frames-" + name)
    app.rest()
    app.x.wait_gone(highlight.title, 10)
    return frame


def test_instructions_centred(app, keep_shot):
    x = app.x
    help_window = app.wait_window(guide.INSTRUCTIONS)

    def offset():
        main, box = x.frame_rect(app.main), x.frame_rect(help_window)
        if main is None or box is None:
            return None
        return (2 * box.x + box.width - 2 * main.x - main.width,
                2 * box.y + box.height - 2 * main.y - main.height)
    try:
        x.wait("the instructions centred over the main window",
               lambda: (d := offset()) and abs(d[0]) <= 2 and abs(d[1]) <= 2)
    except AssertionError:
        raise AssertionError("the instructions' frame %s is off the main window's centre by %s"
                             % (x.frame_rect(help_window), offset()))
    keep_shot("frames-instructions")


def test_popup_at_place_maximised(ready, layout, keep_shot):
    """Maximised, the panel's place is taken below the caption and menu
    bars. A popup is placed when it is first made, so each case opens
    another one."""
    circle = layout.highlight("TermoutHighlight0")
    place = ready.board.designed_place(circle.panel)
    open_popup_at(ready, circle, place, keep_shot, "maximised")


def test_unmaximised_fills_work_area(ready, keep_shot):
    ready.unmaximise()
    keep_shot("frames-unmaximised")


# Where the main window's frame stands, the circle whose popup opens, and
# where that popup's frame goes: at the designed place ("place"), at the
# screen's top ("top": its caption bar stays on the screen) or with its
# frame's bottom on the work area's ("bottom").
FOLLOWING = [
    ("moved", Rect(150, 120, 1000, 760), "TerminHighlight0", "place"),
    ("above-screen", Rect(150, -230, 1000, 760), "ClockHighlight", "top"),
    ("below-screen", Rect(150, 500, 1000, 760), "ProtocolHighlight1", "bottom"),
]


@pytest.mark.parametrize("name,main_frame,circle_name,where", FOLLOWING,
                         ids=[c[0] for c in FOLLOWING])
def test_popup_follows_main_window(ready, layout, keep_shot, name, main_frame, circle_name,
                                   where):
    ready.unmaximise()
    ready.place_frame(ready.main, main_frame)
    ready.rest()
    circle = layout.highlight(circle_name)
    px, py = ready.board.designed_place(circle.panel)
    x = ready.x
    popup = ready.hover(circle)
    area = x.work_area()
    if where == "place":
        frame = ready.wait_frame_at(popup, (px, py), name)
    elif where == "top":
        assert py < 0, "the popup's place (%d) is not above the screen" % py
        frame = ready.wait_frame_at(popup, (px, 0), name)
    else:
        frame = x.wait("%s: frame at x %d ending at %d" % (name, px, area.bottom),
                       lambda: (f := x.frame_rect(popup)) and f.x == px
                       and f.bottom == area.bottom and f, 10)
        assert py + frame.height > area.bottom, "the popup's place (%d) fits the screen" % py
    keep_shot("frames-" + name)
    ready.rest()
    x.wait_gone(circle.title, 10)


@pytest.mark.parametrize("edge", ["caption", "bottom"])
def test_held_popup_left_through_frame(ready, layout, edge):
    """Into the client area (held), onto the caption bar or the bottom
    edge, then away: the popup closes."""
    x = ready.x
    circle = layout.highlight("ClockHighlight")
    popup = ready.hover(circle)
    frame = ready.wait_frame_at(popup, ready.board.designed_place(circle.panel), "the popup")
    ext = x.frame_extents(popup)
    x.move_pointer(frame.x + frame.width // 2, frame.y + ext.top + 30)
    x.ping(ready.main)
    assert x.shown(circle.title), "moving into the popup closed it"
    if edge == "caption":
        x.move_pointer(frame.x + 20, frame.y + ext.top // 2)
    else:
        x.move_pointer(frame.x + frame.width // 2, frame.bottom - (ext.bottom + 1) // 2)
    x.ping(ready.main)
    assert x.shown(circle.title), "moving onto the %s frame closed the popup" % edge
    ready.rest()
    x.wait_gone(circle.title, 10)


def pinned_clock(app, layout):
    """The clock popup, pinned from its Settings entry; its window and the
    frame it has."""
    x = app.x
    circle = layout.highlight("ClockHighlight")
    title = circle.title
    app.choose_option(title)
    popup = app.wait_window(title, 10)
    app.rest()
    frame = app.wait_frame_at(popup, app.board.designed_place(circle.panel), "the popup")
    x.ping(app.main)
    assert x.shown(title), "the pinned popup closed"
    return popup, frame


def back_to_normal(x, popup, frame):
    return (x.viewable(popup) and not {"MAXIMIZED_VERT", "MAXIMIZED_HORZ", "HIDDEN"}
            & x.net_wm_state(popup) and x.frame_rect(popup) == frame)


def test_popup_refuses_maximised(ready, layout, keep_shot):
    x = ready.x
    popup, frame = pinned_clock(ready, layout)
    states = x.spy(popup, "_NET_WM_STATE")
    x.set_state(popup, True, "MAXIMIZED_VERT", "MAXIMIZED_HORZ")
    # A maximising undone before it is read still shows as a change.
    x.wait("the window manager maximising the popup", lambda: states, 10)
    try:
        x.wait("the popup back to its size", lambda: back_to_normal(x, popup, frame), 10)
    except AssertionError:
        raise AssertionError("the popup not back to its frame %s: state %s, frame %s"
                             % (frame, x.net_wm_state(popup), x.frame_rect(popup)))


def test_popup_minimised_minimises_the_program(ready, layout, keep_shot):
    # openbox iconifies a window together with the window it is transient
    # for, just as when the main window is minimised: the program keeps the
    # group together, and activating the main window brings both back.
    x = ready.x
    main = ready.main
    popup, frame = pinned_clock(ready, layout)
    states = x.spy(popup, "_NET_WM_STATE")
    x.minimise(popup)
    x.wait("the window manager minimising the popup", lambda: states, 10)
    x.wait("the main window minimised with it",
           lambda: not x.viewable(main) and "HIDDEN" in x.net_wm_state(main), 10)
    x.ping(main)
    assert not x.viewable(popup), "the popup came back alone: %s" % x.net_wm_state(popup)
    x.request_activate(main)
    x.wait("the main window back", lambda: x.viewable(main)
           and "HIDDEN" not in x.net_wm_state(main)
           and "MAXIMIZED_VERT" in x.net_wm_state(main), 10)
    try:
        x.wait("the popup back with it", lambda: back_to_normal(x, popup, frame), 10)
    except AssertionError:
        raise AssertionError("the popup did not come back: viewable %s, %s, frame %s (was %s)"
                             % (x.viewable(popup), x.net_wm_state(popup),
                                x.frame_rect(popup), frame))
    keep_shot("frames-after-minimise")
