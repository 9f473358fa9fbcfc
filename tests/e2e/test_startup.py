"""Start-up of the real program: the main window "Setup" appears maximised
with the card photograph centred on it, and File > Exit ends the program."""
import os

import guide
from xsession import Rect

# Patches of the photograph (16 x 16 from these corners), away from the
# highlight circles.
PATCHES = [(20, 20), (300, 20), (560, 60), (30, 400), (300, 380), (540, 420), (250, 100)]


def test_startup(app, layout, tmp_path, keep_shot):
    # The fixture waited for a frame as wide as the screen; the window
    # manager is to hold it maximised too, filling the work area.
    x = app.x
    states = x.net_wm_state(app.main)
    assert {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"} <= states, "the main window's states: %s" % (
        sorted(states))
    frame, area = app.windows.settled_frame(app.main), app.windows.work_area()
    assert frame == area, "the main window's frame is %s, the work area %s" % (frame, area)
    for px, py in PATCHES:
        patch = Rect(px, py, 16, 16)
        assert all(not _overlap(patch, h.rect) for h in layout.highlights), \
            "patch %s lies on a circle" % patch
    reference = tmp_path / "reference.ppm"
    guide.convert(os.environ["SETTINGS_PHOTO"], reference)
    shot = tmp_path / "shot.ppm"
    found = {}

    def photo_shown():
        origin = app.board.origin()
        if origin is None:
            return False
        ox, oy = origin
        x.grab().save(shot)
        matches = sum(guide.block_difference(shot, ox + px, oy + py, reference, px, py, 16, 16)
                      <= 8 for px, py in PATCHES)
        found.update(origin=origin, matches=matches)
        # Windows opened over the photograph at start-up may hide a few.
        return matches >= len(PATCHES) - 2
    x.wait("the photograph on the screen", photo_shown, 60, seen=lambda: str(found))
    keep_shot("startup")

    # File > Exit from the keyboard: the menu opens, "E" chooses Exit.
    app.user.open_menu(app.main, "f")
    app.user.key("e")
    assert app.program.wait_exit(10) == 0


def _overlap(a, b):
    return a.x < b.right and b.x < a.right and a.y < b.bottom and b.y < a.bottom
