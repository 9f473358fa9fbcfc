"""The jumper guide driven as a user drives it, with the real pointer and
keyboard: the instructions that open by themselves, every circle's popup,
the Settings menu, pinning, the Next button's walk, and the jumper drawings
following the user's choices."""
import guide
from xsession import Rect


def test_instructions_close_box(app, layout):
    """The instructions open by themselves; the close box only hides them,
    and starts no tour."""
    app.user.close_instructions()
    opened = app.windows.shown_popups()
    assert opened == [], "closing the instructions opened %s" % opened
    app.x.ping(app.main)
    assert app.x.count_titled(layout.options[0]) == 0, "closing the instructions started the tour"


def test_hover_each_circle(ready, layout, keep_shot):
    """Hovering each circle opens its option's popup, and only that; leaving
    closes it."""
    x = ready.x
    seen = set()
    for circle in layout.highlights:
        ready.user.rest()
        popup = ready.user.hover(circle)
        assert ready.windows.shown_popups() == [circle.title], \
            "hovering %s shows %s" % (circle.name, ready.windows.shown_popups())
        count = x.count_titled(circle.title)
        assert count == 1, "%d windows titled %r after hovering %s" % (count, circle.title,
                                                                        circle.name)
        if circle.title not in seen:
            seen.add(circle.title)
            keep_shot("hover-" + circle.title.replace(" ", "-"), x.client_rect(popup))
        ready.user.rest()
        x.wait_gone(circle.title, 10)


def test_settings_menu(ready, layout, keep_shot):
    """The Settings menu lists the options in order; choosing an entry opens
    its popup pinned, choosing it again (now checked) closes it; one step
    down from the last entry wraps around to the first."""
    x = ready.x
    menu = ready.user.open_menu(ready.main, "s")
    keep_shot("settings-menu")
    height = x.client_rect(menu).height
    n = len(layout.options)
    assert n * 16 <= height < (n + 1) * 30, "the Settings menu is %d high" % height
    ready.user.key("Escape")
    ready.windows.wait_menu_closed(menu)
    rest = ready.user.rest()
    for title in layout.options:
        ready.user.choose_option(title)
        popup = ready.windows.wait_window(title, 10)
        assert ready.windows.shown_popups() == [title]
        # Pinned: the pointer crossing the popup and leaving it changes
        # nothing.
        client = x.client_rect(popup)
        x.move_pointer(client.x + client.width // 2, client.bottom - 8)
        x.move_pointer(*rest)
        x.ping(ready.main)
        assert x.shown(title), "the pinned %r closed when the pointer left it" % title
        ready.user.choose_option(title)
        x.wait_gone(title, 10)
    # As many steps down as there are entries wrap around to the first.
    menu = ready.user.open_menu(ready.main, "s")
    ready.user.key(*["Down"] * n, "Return")
    ready.windows.wait_window(layout.options[0], 10)
    assert ready.windows.shown_popups() == [layout.options[0]]


def test_clicked_circle_pins(ready, layout):
    """A clicked circle pins its popup: leaving it does not close it. The
    next popup opening and closing proves the pointer's moves have all
    arrived."""
    x = ready.x
    clock = layout.highlight("ClockHighlight")
    ready.windows.settled_frame(ready.user.hover(clock))
    ready.user.click()
    ready.user.rest()
    other = layout.highlight("TermoutHighlight1")
    ready.user.hover(other)
    ready.user.rest()
    x.wait_gone(other.title, 10)
    assert x.shown(clock.title), "the pinned %r popup closed when the pointer left" % clock.title


def test_next_walks_options(ready, layout):
    """Next walks the options in menu order, wrapping around; each step
    closes the old popup and opens the new one pinned."""
    x = ready.x
    options = layout.options
    current = options[-1]
    ready.user.choose_option(current)
    for step in range(len(options) + 1):
        following = options[step % len(options)]
        popup = ready.windows.wait_window(current, 10)
        ready.user.press_button(popup, current, "NextButton")
        ready.windows.wait_window(following, 10)
        if following != current:
            x.wait_gone(current, 10)
        ready.user.rest()
        x.ping(ready.main)
        shown = ready.windows.shown_popups()
        assert shown == [following], "after Next: %s" % shown
        current = following


def _pinned(app, title):
    app.user.choose_option(title)
    popup = app.windows.wait_window(title, 10)
    app.user.rest()
    return popup


def _screen_point(app, popup, title, component, offset):
    """A point of a component of an option panel, on the screen."""
    client = app.x.client_rect(popup)
    panel = app.layout.popup_for(title).panel
    c = app.layout.component(component)
    return (client.x + panel.x + c.x + offset[0], client.y + panel.y + c.y + offset[1])


def _kinds(app, points):
    return [guide.pixel_kind(app.x.grab(Rect(px, py, 1, 1)).pixel(px, py)) for px, py in points]


def test_protocol_choice_redraws(ready, layout, keep_shot):
    """Choosing RS-422 redraws the protocol jumpers: the points sampled lie
    on the blocks of the lying RS-422 and the standing RS-485 jumper,
    between or beside the pins."""
    x = ready.x
    title = "Communication Protocol"
    popup = _pinned(ready, title)
    points = [_screen_point(ready, popup, title, "_422Jumper", (17, 9)),
              _screen_point(ready, popup, title, "_485Jumper", (9, 16))]
    seen = []

    def kinds_are(want):
        seen[:] = _kinds(ready, points)
        return seen == want
    x.wait("RS-485 drawn as fitted at first", lambda: kinds_are(["base", "cap"]), 10,
           seen=lambda: str(seen))
    keep_shot("protocol-rs485", x.client_rect(popup))
    # A click opens the drop-down list; Down and Return choose the next item.
    box = _screen_point(ready, popup, title, "ProtocolBox", (30, 10))
    ready.user.click(*box)
    ready.user.key("Down", "Return")
    x.wait("the jumpers redrawn with RS-422 fitted", lambda: kinds_are(["cap", "base"]), 10,
           seen=lambda: str(seen))
    keep_shot("protocol-rs422", x.client_rect(popup))


def test_clock_jumper_steps(ready, layout, keep_shot):
    """Clicking the clock jumper steps its cap: X4 (right), open, X1 (left).
    Its cap covers the left columns at X1 and the right ones at X4, so
    columns 3 and 39 tell the three apart."""
    x = ready.x
    title = "Clock Rate"
    popup = _pinned(ready, title)
    points = [_screen_point(ready, popup, title, "ClockJumper", (3, 9)),
              _screen_point(ready, popup, title, "ClockJumper", (39, 9))]
    seen = []

    def kinds_are(want):
        seen[:] = _kinds(ready, points)
        return seen == want
    x.wait("the clock jumper at X1 at first", lambda: kinds_are(["cap", "base"]), 10,
           seen=lambda: str(seen))
    for n, (want, label) in enumerate([(["base", "cap"], "X4"), (["base", "base"], "open"),
                                       (["cap", "base"], "X1")], 1):
        ready.user.click(*_screen_point(ready, popup, title, "ClockJumper", (21, 3)))
        x.wait("the clock jumper %s after click %d" % (label, n), lambda: kinds_are(want), 10,
               seen=lambda: str(seen))
        keep_shot("clock-click%d-%s" % (n, label), x.client_rect(popup))
    ready.user.rest()
    x.ping(ready.main)
    assert x.shown(title), "the pinned clock popup closed"
    assert ready.program.running(), "the program ended during the guide"
