"""Start-up of the real program: the main window "Setup" appears maximised
with the card photograph centred on it, and File > Exit ends the program."""
import os

import guide
from xsession import Rect

# Patches of the photograph (16 x 16 from these corners), away from the
# highlight circles.
PATCHES = [(20, 20), (300, 20), (560, 60), (30, 400), (300, 380), (540, 420), (250, 100)]


def test_startup(app, layout, tmp_path, keep_shot):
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
        app.x.grab().save(shot)
        matches = sum(guide.block_difference(shot, ox + px, oy + py, reference, px, py, 16, 16)
                      <= 8 for px, py in PATCHES)
        found.update(origin=origin, matches=matches)
        # Windows opened over the photograph at start-up may hide a few.
        return matches >= len(PATCHES) - 2
    try:
        app.x.wait("the photograph on the screen", photo_shown, 60)
    except AssertionError:
        raise AssertionError("photograph not found: %s" % found)
    keep_shot("startup")

    # File > Exit from the keyboard: the menu opens, "E" chooses Exit.
    app.open_menu(app.main, "f")
    app.key("e")
    assert app.proc.wait_exit(10) == 0


def _overlap(a, b):
    return a.x < b.right and b.x < a.right and a.y < b.bottom and b.y < a.bottom
