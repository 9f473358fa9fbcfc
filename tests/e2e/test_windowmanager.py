"""The program's windows under a window manager, as a user handles them:
a held popup dragged or resized by its frame, a held popup reached straight
onto its frame, the main window minimised with a popup open and restored, a
message box over an un-maximised main window, popups placed again after the
main window moved, and a main window on a second monitor."""
import pytest

import guide
from xsession import Rect

PROTOCOL = "Communication Protocol"


def popup_frame(app, circle):
    """Hovers a circle and returns its popup and the frame it settled in."""
    popup = app.user.hover(circle)
    return popup, app.windows.settled_frame(popup)


def assert_still_shown(app, title, what):
    """Once the program has taken in every event so far, TITLE is open."""
    app.x.ping(app.main)
    assert app.x.shown(title), what


@pytest.mark.parametrize("how", ["move", "resize"])
def test_held_popup_survives_drag(ready, layout, how):
    """A held popup never closes while the user moves or resizes it (a
    button held on its frame); afterwards it closes when the pointer leaves
    its new frame."""
    x = ready.x
    circle = layout.highlight("ProtocolHighlight3")
    popup, frame = popup_frame(ready, circle)
    ext = x.frame_extents(popup)
    x.move_pointer(frame.x + frame.width // 2, frame.y + ext.top + 30)
    assert_still_shown(ready, circle.title, "moving into the popup closed it")

    def closed():
        return None if x.shown(circle.title) else "the popup closed"

    if how == "move":
        # Pressed on the caption bar, then left, well past the popup's first
        # left edge; the frame follows the pointer.
        start, step = (frame.x + 40, frame.y + ext.top // 2), (-1, 0)
    else:
        # Pressed on the bottom edge, then down in one go: the window
        # manager resizes the frame ahead of the program's own idea of it.
        start, step = (frame.x + frame.width // 2, frame.bottom - (ext.bottom + 1) // 2), (0, 1)
    def dragged():
        f = x.frame_rect(popup)
        return f and (f.x < frame.x - 1 if how == "move" else f.height > frame.height + 1)

    x.move_pointer(*start)
    x.button(True)
    # A hand moves on pixel by pixel until the window manager takes up the
    # drag (past its threshold, once it has grabbed the pointer).
    for i in range(1, 60):
        x.move_pointer(start[0] + i * step[0], start[1] + i * step[1])
        if dragged():
            break
    x.wait("the window manager taking up the drag", dragged, 10, closed)
    assert_still_shown(ready, circle.title, "the popup closed as the drag began")
    # On at a hand's pace, the program seeing the frame move as it goes.
    distance = frame.width + 60 if how == "move" else 150
    for d in range(i + 3, distance + 1, 3):
        x.move_pointer(start[0] + d * step[0], start[1] + d * step[1])
    if how == "move":
        # Give or take the pixel the program may have corrected its place by.
        x.wait("the frame following the pointer %d px" % distance,
               lambda: (f := x.frame_rect(popup)) and abs(f.x - frame.x + distance) <= 2, 10,
               closed)
    else:
        x.wait("the frame resized with the pointer",
               lambda: (f := x.frame_rect(popup)) and abs(f.bottom - frame.bottom - distance)
               <= 2, 10, closed)
    assert_still_shown(ready, circle.title, "the popup closed while the user dragged its frame")
    x.button(False)
    assert_still_shown(ready, circle.title,
                       "the popup closed as the button was released on its frame")
    moved = x.frame_rect(popup)
    assert moved != frame, "the window manager did not %s the popup" % how
    ready.user.rest()
    x.wait_gone(circle.title, 10)


def test_held_popup_reached_onto_frame(ready, layout):
    """The protocol popup, moved by the user so that its caption bar lies
    just right of a circle, is held when the pointer goes straight from the
    circle onto the caption bar, and closes once the pointer leaves it."""
    x = ready.x
    circle = layout.highlight("ProtocolHighlight0")
    popup = ready.user.hover(circle)
    ready.windows.settled_frame(popup)
    ready.user.click()
    ready.user.rest()
    assert_still_shown(ready, circle.title, "the clicked circle's popup closed")
    cx, cy = ready.board.circle_centre(circle)
    frame = x.wait("the popup's frame", lambda: x.frame_rect(popup))
    ext = x.frame_extents(popup)
    right = cx + circle.rect.width - circle.rect.width // 2
    target = Rect(right + 1, cy - ext.top // 2, frame.width, frame.height)
    moved = ready.user.place_frame(popup, target)
    assert moved == target, "the popup's frame is %s, put at %s" % (moved, target)
    ready.user.press_button(popup, circle.title, "DoneButton")
    x.wait_gone(circle.title, 10)
    ready.user.rest()

    popup = ready.user.hover(circle)
    frame = ready.windows.settled_frame(popup)
    assert (frame.x, frame.y) == (target.x, target.y), \
        "the popup the user moved opened at %s, put at %s" % (frame, target)
    x.move_pointer(frame.x + 10, frame.y + ext.top // 2)
    assert_still_shown(ready, circle.title, "moving onto the caption bar closed the popup")
    ready.user.rest()
    x.wait_gone(circle.title, 10)


def open_tour(app):
    """The first step of the guided tour, started from the instructions."""
    app.x.focus(app.windows.wait_window(guide.INSTRUCTIONS))
    app.user.key("Return")
    app.x.wait_gone(guide.INSTRUCTIONS, 10)
    return app.windows.wait_window(app.layout.options[0], 10), app.layout.options[0]


def pinned_clock(app):
    app.user.close_instructions()
    app.user.rest()
    title = app.layout.highlight("ClockHighlight").title
    app.user.choose_option(title)
    return app.windows.wait_window(title, 10), title


@pytest.mark.parametrize("opened", ["pinned", "tour"])
def test_minimise_with_popup_open(app, opened):
    """Minimising the main window minimises the whole program, its popup
    with it, and it stays so; restoring it brings back what was open."""
    x = app.x
    popup, title = pinned_clock(app) if opened == "pinned" else open_tour(app)
    # As a user would, minimise once the popup stands at its place.
    app.windows.settled_frame(popup)
    main_states = x.spy(app.main, "WM_STATE")
    popup_states = x.spy(popup, "WM_STATE")
    x.minimise(app.main)
    iconic = 3
    x.wait("the main window and the popup minimised",
           lambda: x.icccm_state(app.main) == iconic and not x.viewable(app.main)
           and not x.viewable(popup), 10,
           seen=lambda: "main WM_STATE %s (seen %s), viewable %s; popup WM_STATE %s (seen "
           "%s), viewable %s" % (x.icccm_state(app.main), main_states, x.viewable(app.main),
                                 x.icccm_state(popup), popup_states, x.viewable(popup)))
    x.ping(app.main)
    x.ping(app.main)
    assert x.icccm_state(app.main) == iconic and not x.viewable(app.main), \
        "the main window came back by itself: WM_STATE %s" % main_states
    assert not x.viewable(popup), "the popup came back by itself: WM_STATE %s" % popup_states
    normal = 1
    # The state as read at each change since the request: a normal state
    # among them is a restore.
    seen = [v[0] for v in main_states if v]
    assert normal not in seen, "the main window was restored while minimised: WM_STATE %s" % seen

    # Restored as a task bar does: asked to activate the main window.
    x.request_activate(app.main)
    x.wait("the main window and its popup back",
           lambda: x.viewable(app.main) and x.icccm_state(app.main) == normal
           and x.viewable(popup) and x.shown(title), 10)
    assert "HIDDEN" not in x.net_wm_state(app.main)
    assert {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"} <= x.net_wm_state(app.main)


def test_messagebox_centred_over_main(ready, layout, keep_shot):
    """A message box (here: About) is centred over the un-maximised main
    window, frame for frame, and stands above the program's option window
    with the focus."""
    app = ready
    x = app.x
    app.user.unmaximise()
    main_frame = Rect(20, 30, 702, 525)
    moved = app.user.place_frame(app.main, main_frame)
    assert moved == main_frame, "the main window's frame is %s, put at %s" % (moved, main_frame)
    clock = layout.highlight("ClockHighlight").title
    app.user.rest()
    app.user.choose_option(clock)
    popup = app.windows.wait_window(clock, 10)

    about = "About Twinport Settings"
    app.user.open_menu(app.main, "h")
    app.user.key("a")
    try:
        box = app.windows.wait_window(about, 20)
    except AssertionError:
        keep_shot("messagebox-missing")
        raise AssertionError("no message box; the program's windows: %s" % (
            [(hex(w), x.title(w), str(x.client_rect(w))) for w in x.app_windows(app.program.pid)]))
    keep_shot("messagebox-centred")

    x.wait("the box centred over the main window",
           lambda: (d := app.windows.off_centre(box)) and max(map(abs, d)) <= 2, 10,
           seen=lambda: "the box's frame %s, off the main window's (%s) centre by %s" % (
               x.frame_rect(box), x.frame_rect(app.main), app.windows.off_centre(box)))

    def in_front():
        stack = x.stacking()
        return (box in stack and popup in stack and stack.index(box) > stack.index(popup)
                and x.active_window() == box)
    x.wait("the box above the popup, with the focus", in_front, 10)
    app.user.key("Return")
    x.wait("the box answered", lambda: not x.viewable(box), 10)


@pytest.mark.parametrize("moved_by_user", [
    pytest.param(False, id="placed-again"),
    pytest.param(True, id="user-place")])
def test_popup_after_main_moved(ready, layout, moved_by_user):
    """A popup shown again after the main window moved is placed again
    beside its circles (pulled onto the screen); one the user moved stays
    where the user put it."""
    x = ready.x
    circle = layout.highlight("ProtocolHighlight1")
    popup, frame = popup_frame(ready, circle)
    if moved_by_user:
        ready.user.click()
        ready.user.rest()
        user = Rect(300, 200, frame.width, frame.height)
        moved = ready.user.place_frame(popup, user)
        assert moved == user, "the popup's frame is %s, put at %s" % (moved, user)
        ready.user.press_button(popup, circle.title, "DoneButton")
    else:
        ready.user.rest()
    x.wait_gone(circle.title, 10)

    ready.user.unmaximise()
    main_frame = Rect(520, 380, 702, 525)
    moved = ready.user.place_frame(ready.main, main_frame)
    assert moved == main_frame, "the main window's frame is %s, put at %s" % (moved, main_frame)
    ready.user.rest()
    popup = ready.user.hover(circle)
    frame = ready.windows.settled_frame(popup)
    if moved_by_user:
        assert (frame.x, frame.y) == (user.x, user.y), \
            "the popup the user moved opened at %s, put at %s" % (frame, user)
        return
    px, py = ready.board.designed_place(circle.panel)
    area = x.work_area()
    place = (min(max(px, area.x), area.right - frame.width),
             min(max(py, area.y), area.bottom - frame.height))
    assert (frame.x, frame.y) == place, "the popup placed again stands at %s, expected at %s" % (
        frame, place)


MONITORS = [Rect(0, 0, 1280, 1024), Rect(1280, 0, 1280, 1024)]


@pytest.mark.screen("2560x1024x24")
@pytest.mark.monitors(*MONITORS)
@pytest.mark.parametrize("circle_name,main_frame", [
    ("TerminHighlight0", Rect(1280 + 150, 120, 1000, 760)),
    ("ProtocolHighlight1", Rect(1280 + 150, 500, 1000, 760)),
], ids=["beside-circle", "pulled-up"])
def test_second_monitor(start_app, layout, circle_name, main_frame):
    """With the main window on the second monitor, a popup opens beside its
    circle there, pulled onto that monitor where it would leave it, never
    onto the first one."""
    app = start_app()
    app.windows.wait_main(width=MONITORS[0].width)
    app.user.close_instructions()
    unmaximised = app.user.unmaximise()
    area = app.windows.work_area(MONITORS[0])
    assert unmaximised == area, "the un-maximised main window's frame is %s, the first " \
        "monitor's work area %s" % (unmaximised, area)
    moved = app.user.place_frame(app.main, main_frame)
    assert moved == main_frame, "the main window's frame is %s, put at %s" % (moved, main_frame)
    app.user.rest()
    circle = layout.highlight(circle_name)
    popup = app.user.hover(circle)
    frame = app.windows.settled_frame(popup)
    px, py = app.board.designed_place(circle.panel)
    area = app.windows.work_area(MONITORS[1])
    place = (min(max(px, area.x), area.right - frame.width),
             min(max(py, area.y), area.bottom - frame.height))
    assert (frame.x, frame.y) == place, "the popup on the second monitor stands at %s, " \
        "expected at %s" % (frame, place)
    assert frame.x >= MONITORS[1].x
