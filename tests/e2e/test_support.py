"""The support layer in the real program: the header line, the
instructions that open by themselves, Start beginning the guided tour, the
Help menu's windows, File > Exit, and the card driver library never being
opened."""
import glob
import os

import guide
import xsession
from xsession import Rect

TOUR = "Communication Protocol"  # the first option, where the tour starts


def start_tour(app):
    """Start (Enter) on the instructions hides them and opens the first
    option's popup, pinned."""
    help_window = app.windows.wait_window(guide.INSTRUCTIONS)
    app.x.focus(help_window)
    app.user.key("Return")
    app.x.wait_gone(guide.INSTRUCTIONS, 10)
    popup = app.windows.wait_window(TOUR, 10)
    # The tour's popup takes the focus; clicks wait until it has it.
    app.x.wait("the tour's popup active", lambda: app.x.active_window() == popup, 10)
    return popup


def test_header_line(app, keep_shot):
    """One line of dark text centred at the top of the client area, below
    the menu bar (an exact reading is beyond pixels)."""
    x = app.x
    app.windows.wait_window(guide.INSTRUCTIONS)
    found = {}

    def header():
        client = x.client_rect(app.main)
        image = x.grab(Rect(client.x, client.y, client.width, 120))
        top = guide.client_top(image, client)
        if top is None:
            return False
        dark = [(px, py) for py in range(top, top + 40) for px in range(client.x, client.right)
                if max(image.pixel(px, py)) < 128]
        if not dark:
            return False
        left = min(p[0] for p in dark) - client.x
        right = client.right - 1 - max(p[0] for p in dark)
        width = client.width - left - right
        height = max(p[1] for p in dark) - min(p[1] for p in dark) + 1
        found.update(width=width, height=height, left=left, right=right,
                     top=min(p[1] for p in dark) - top,
                     pixels=guide.dark_pixels(image, Rect(client.x + left,
                                                          min(p[1] for p in dark),
                                                          width, height)))
        return (300 <= width <= 700 and 12 <= height <= 36 and found["top"] <= 8
                and abs(left - right) <= 6 and found["pixels"] >= 500)
    x.wait("a centred header line", header, 20, seen=lambda: str(found))
    keep_shot("support-start")


def test_start_opens_tour_pinned(app, layout):
    """Over the tour's popup and off it again: a pinned popup stays.
    Hovering the clock circle afterwards proves that the pointer's moves
    have arrived."""
    x = app.x
    popup = start_tour(app)
    rest = app.user.rest()
    client = x.client_rect(popup)
    x.move_pointer(client.x + client.width // 2, client.bottom - 60)
    x.move_pointer(*rest)
    clock = layout.highlight("ClockHighlight")
    app.user.hover(clock)
    app.user.rest()
    x.wait_gone(clock.title, 10)
    assert x.shown(TOUR), "the tour's popup closed when the pointer left it"


def test_tour_entry_checked(app, layout, keep_shot):
    """The tour's option carries the check mark in the Settings menu, the
    others none. The check column is the strip left of the captions."""
    x = app.x
    start_tour(app)
    app.user.rest()
    menu = app.user.open_menu(app.main, "s")
    n = len(layout.options)
    marks = []

    def checked():
        rect = x.client_rect(menu)
        image = x.grab(rect)
        band = rect.height // n
        marks[:] = [guide.dark_pixels(image, Rect(rect.x + 2, rect.y + i * band, 24, band))
                    for i in range(n)]
        want = layout.options.index(TOUR)
        return marks[want] >= 5 and all(m == 0 for i, m in enumerate(marks) if i != want)
    x.wait("only the tour's entry checked", checked, 10,
           seen=lambda: "check-mark pixels per Settings entry: %s" % marks)
    keep_shot("support-settings-menu")
    app.user.key("Escape")
    app.windows.wait_menu_closed(menu)


def test_help_menu(app, layout, keep_shot):
    x = app.x
    popup = start_tour(app)
    # Done closes the tour's popup first, so that Esc below has a tour to
    # start.
    app.user.press_button(popup, TOUR, "DoneButton")
    x.wait_gone(TOUR, 10)
    app.user.rest()
    app.user.open_menu(app.main, "h")
    app.user.key("o")
    help_window = app.windows.wait_window(guide.INSTRUCTIONS, 10)
    # Esc presses Start as Enter does (it is the window's cancel button too).
    x.focus(help_window)
    app.user.key("Escape")
    x.wait_gone(guide.INSTRUCTIONS, 10)
    app.windows.wait_window(TOUR, 10)
    app.user.open_menu(app.main, "h")
    app.user.key("t")
    tech = app.windows.wait_window("Technical Support", 10)
    keep_shot("support-technical", x.client_rect(tech))


def test_driver_never_loaded(session, start_app, tmp_path):
    """The program runs and ends (File > Exit) without ever opening the
    card driver library, nor even looking for it. A stand-in library that
    marks its loading goes first on the library path."""
    fixture = os.environ["SETTINGS_DRIVER_FIXTURE"]
    library = os.path.join(fixture, "NORVELDRV.dll")
    assert os.path.exists(library), "no stand-in driver library in " + fixture
    # The stand-in must mark its loading, or its silence below would prove
    # nothing.
    probe = tmp_path / "probe"
    xsession.run(["/bin/true"], env=dict(os.environ, NORVELDRV_MARKER=str(probe),
                                         LD_PRELOAD=library), check=True)
    assert probe.exists() and probe.stat().st_size > 0, "the stand-in does not mark its loading"

    marker = tmp_path / "driver-loaded"
    trace = tmp_path / "ld"
    path = os.environ.get("LD_LIBRARY_PATH")
    app = start_app(NORVELDRV_MARKER=str(marker),
                    LD_LIBRARY_PATH=fixture + (":" + path if path else ""),
                    LD_DEBUG="files", LD_DEBUG_OUTPUT=str(trace))
    app.windows.wait_main()
    start_tour(app)
    app.user.open_menu(app.main, "f")
    app.user.key("e")
    assert app.program.wait_exit(10) == 0

    assert not marker.exists(), "the driver library was loaded"
    traces = glob.glob(str(trace) + ".*")
    assert traces, "the loader wrote no trace"
    text = "".join(open(t, errors="replace").read() for t in traces)
    assert "libQt6Core" in text, "the loader's trace names no library"
    hits = [line for line in text.splitlines() if "norveldrv" in line.lower()]
    assert not hits, "the program looked for the driver library: %s" % hits[:3]
