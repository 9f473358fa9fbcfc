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


def test_instructions_centred(app, keep_shot):
    x = app.x
    help_window = app.windows.wait_window(guide.INSTRUCTIONS)

    x.wait("the instructions centred over the main window",
           lambda: (d := app.windows.off_centre(help_window)) and max(map(abs, d)) <= 2,
           seen=lambda: "the instructions' frame %s, off the main window's centre by %s" % (
               x.frame_rect(help_window), app.windows.off_centre(help_window)))
    keep_shot("frames-instructions")


# How a popup opens, and its option: hovered, an option's first circle;
# pinned from the Settings menu; the tour's first step (the first option),
# from the instructions' Start.
OPENINGS = [("hover", "Communication Protocol"), ("hover", "Output Termination"),
            ("hover", "Input Termination"), ("hover", "Clock Rate"), ("menu", "Clock Rate"),
            ("tour", "Communication Protocol")]


@pytest.mark.parametrize("how,title", OPENINGS, ids=[
    "%s-%s" % (how, title.split()[0].lower()) for how, title in OPENINGS])
def test_popup_at_place_maximised(app, layout, keep_shot, how, title):
    """Maximised, the panel's place is taken below the caption and menu
    bars, however the popup opens. A popup is placed when it is first made,
    so each case opens another one."""
    user = app.user
    circle = layout.first_for(title)
    if how == "tour":
        app.x.focus(app.windows.wait_window(guide.INSTRUCTIONS))
        user.key("Return")
        popup = app.windows.wait_window(title, 10)
    else:
        user.close_instructions()
        user.rest()
        if how == "hover":
            popup = user.hover(circle)
        else:
            user.choose_option(title)
            popup = app.windows.wait_window(title, 10)
    frame = app.windows.settled_frame(popup)
    place = app.board.designed_place(circle.panel)
    assert (frame.x, frame.y) == place, "%r (%s) stands at %s, designed at %s" % (
        title, how, frame, place)
    keep_shot("frames-%s-%s" % (how, title.split()[0].lower()))
    if how == "hover":
        user.rest()
        app.x.wait_gone(title, 10)


def test_unmaximised_fills_work_area(ready, keep_shot):
    frame = ready.user.unmaximise()
    area = ready.windows.work_area()
    assert frame == area, "the un-maximised main window's frame is %s, the work area %s" % (
        frame, area)
    keep_shot("frames-unmaximised")


@pytest.mark.parametrize("frame", [Rect(150, 120, 1000, 760), Rect(0, 0, 1000, 760)],
                         ids=["moved-and-sized", "sized"])
def test_unmaximised_comes_back_where_the_user_put_it(ready, frame):
    """Once the user has moved or sized the main window, un-maximising it
    brings back the user's frame, not the work area again."""
    ready.user.unmaximise()
    placed = ready.user.place_frame(ready.main, frame)
    assert placed == frame, "the main window's frame is %s, put at %s" % (placed, frame)
    ready.user.maximise()
    back = ready.user.unmaximise()
    assert back == frame, "un-maximised, the main window's frame is %s, the user's %s" % (
        back, frame)


@pytest.mark.parametrize("how", ["maximised", "moved", "popup-moved-by-user"])
def test_open_popup_follows_main_window(ready, layout, how):
    """An open popup goes with its circle when the main window is maximised
    or moved; one the user moved stays where the user put it."""
    user = ready.user
    user.unmaximise()
    user.place_frame(ready.main, Rect(150, 120, 1000, 760))
    circle = layout.highlight("TerminHighlight0")
    # Pinned by a click on its circle.
    popup = user.hover(circle)
    user.click()
    user.rest()
    ready.x.ping(ready.main)
    assert ready.x.shown(circle.title), "the clicked popup closed"
    frame = ready.windows.settled_frame(popup)
    if how == "popup-moved-by-user":
        frame = user.place_frame(popup, Rect(frame.x + 60, frame.y + 40, frame.width,
                                             frame.height))
    if how == "maximised":
        user.maximise()
    else:
        user.place_frame(ready.main, Rect(60, 40, 1000, 760))
    after = ready.windows.settled_frame(popup)
    expected = (frame.x, frame.y) if how == "popup-moved-by-user" else \
        ready.board.designed_place(circle.panel)
    assert (after.x, after.y) == expected, "%s: the popup's frame is %s, expected at %s" % (
        how, after, expected)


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
    ready.user.unmaximise()
    moved = ready.user.place_frame(ready.main, main_frame)
    assert moved == main_frame, "the main window's frame is %s, put at %s" % (moved, main_frame)
    ready.user.rest()
    circle = layout.highlight(circle_name)
    px, py = ready.board.designed_place(circle.panel)
    x = ready.x
    popup = ready.user.hover(circle)
    frame = ready.windows.settled_frame(popup)
    area = x.work_area()
    if where == "place":
        expected = (px, py)
    elif where == "top":
        assert py < 0, "the popup's place (%d) is not above the screen" % py
        expected = (px, 0)
    else:
        assert py + frame.height > area.bottom, "the popup's place (%d) fits the screen" % py
        expected = (px, area.bottom - frame.height)
    assert (frame.x, frame.y) == expected, "%s: the popup's frame is %s, expected at %s" % (
        name, frame, expected)
    keep_shot("frames-" + name)
    ready.user.rest()
    x.wait_gone(circle.title, 10)


@pytest.mark.parametrize("edge", ["caption", "bottom"])
def test_held_popup_left_through_frame(ready, layout, edge):
    """Into the client area (held), onto the caption bar or the bottom
    edge, then away: the popup closes."""
    x = ready.x
    circle = layout.highlight("ClockHighlight")
    popup = ready.user.hover(circle)
    frame = ready.windows.settled_frame(popup)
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
    ready.user.rest()
    x.wait_gone(circle.title, 10)


def pinned_clock(app, layout):
    """The clock popup, pinned from its Settings entry, the pointer at
    rest; its window and the frame it settled in."""
    title = layout.highlight("ClockHighlight").title
    app.user.choose_option(title)
    popup = app.windows.wait_window(title, 10)
    app.user.rest()
    return popup, app.windows.settled_frame(popup)


def back_to_normal(x, popup, frame):
    return (x.viewable(popup) and not {"MAXIMIZED_VERT", "MAXIMIZED_HORZ", "HIDDEN"}
            & x.net_wm_state(popup) and x.frame_rect(popup) == frame)


def test_popup_refuses_maximised(ready, layout, keep_shot):
    x = ready.x
    popup, frame = pinned_clock(ready, layout)
    assert x.viewable(popup), "the pinned popup closed"
    states = x.spy(popup, "_NET_WM_STATE")
    x.set_state(popup, True, "MAXIMIZED_VERT", "MAXIMIZED_HORZ")
    # A maximising undone before it is read still shows as a change.
    x.wait("the window manager maximising the popup", lambda: states, 10)
    x.wait("the popup back to its frame %s" % frame, lambda: back_to_normal(x, popup, frame),
           10, seen=lambda: "state %s, frame %s" % (x.net_wm_state(popup), x.frame_rect(popup)))


def test_popup_not_minimised_alone(ready, layout):
    """Asked to minimise a popup alone, as a task bar or pager may, the
    window manager refuses: a popup offers no minimise (it goes with the
    main window, test_windowmanager). openbox used to iconify it together
    with the main window it is transient for."""
    x = ready.x
    main = ready.main
    popup, frame = pinned_clock(ready, layout)
    assert x.viewable(popup), "the pinned popup closed"
    x.minimise(popup)
    # Once the window manager has answered the next request, it has handled
    # this one; once the program has answered, it has done its part.
    x.wm_sync()
    x.ping(main)
    normal = 1
    assert back_to_normal(x, popup, frame) and x.icccm_state(popup) == normal, \
        "the popup was minimised: WM_STATE %s, state %s" % (x.icccm_state(popup),
                                                           sorted(x.net_wm_state(popup)))
    assert x.viewable(main) and x.icccm_state(main) == normal \
        and "HIDDEN" not in x.net_wm_state(main), "the main window was minimised"
