"""The main window at the scale factors 1, 1.25, 1.5 and 2 (QT_SCALE_FACTOR)
on a big screen: the photograph is shown at the scaled size, and each
highlight circle shows the part of the photograph beneath it, so the circles
stay over their jumpers. The screen's photograph, scaled back to the
picture's size, is compared with the asset (above scale 1 the
double-resolution one, scaled down); the circles are tinted, so they are
compared with a wider tolerance than the rest: aligned, at most 4% of a
circle exceeds it; one showing the photograph from 3 pixels away, 8 to 15%.
Above scale 1 the photograph carries the double picture's detail: at 2 it
is that picture pixel for pixel (fewer than half of its 2 x 2 blocks are
uniform, where an enlarged picture makes all of them so); at 1.25 and 1.5
it matches the double picture brought to the screen's size (4 to 5% of the
pixels off by more than 12%, against 11% for one a pixel away) and is nearer
to it than to the single picture enlarged pixel by pixel, as the program
showed it before (root mean square 0.039 against 0.059 at 1.5, 0.045
against 0.058 at 1.25; ImageMagick resamples otherwise than Qt, which keeps
the first figure from 0). The clock circle's popup opens at the same place
in logical pixels, relative to the picture panel, at every scale."""
import os

import pytest

import guide
import xsession
from guide import IM_CONVERT, compare_metric, convert

SCALES = os.environ.get("E2E_SCALES", "1 1.25 1.5 2").split()


def mixed_blocks(path):
    """Share of the 2 x 2 blocks of an image that are not one colour."""
    r = xsession.run([IM_CONVERT, str(path), "(", str(path), "-sample", "50%", "-sample",
                      "200%", ")", "-compose", "difference", "-composite", "-threshold", "0",
                      "-colorspace", "Gray", "-threshold", "0", "-scale", "50%",
                      "-threshold", "0", "-format", "%[fx:mean]", "info:"],
                     capture_output=True, text=True, check=True)
    return float(r.stdout)


def first_coloured(image, points):
    for x, y in points:
        if image.pixel(x, y) != (255, 255, 255):
            return (x, y)
    return None


def shown_photograph(app, scale, shot):
    """Where the photograph is on the screen (left, top), found from the
    screenshot: the first coloured pixel on the client area's middle row,
    and down a column just inside it from below the menu bar."""
    x = app.x
    client = x.client_rect(app.main)
    image = x.grab()
    image.save(shot)
    mid = client.y + client.height // 2
    found = first_coloured(image, [(px, mid) for px in range(client.x + 2, client.right - 2)])
    assert found, "no photograph on the screen at %s" % scale
    left = found[0]
    below_menu = guide.client_top(image, client)
    assert below_menu is not None, "no menu bar found at %s" % scale
    found = first_coloured(image, [(left + 5, py) for py in range(below_menu, client.bottom - 2)])
    assert found, "no photograph on the screen at %s" % scale
    return left, found[1]


def picture_failures(app, scale, tmp_path, refs, keep_shot):
    """What is wrong with the photograph on the screen at SCALE; where it
    stands (left, top)."""
    layout, s, size = app.layout, float(scale), app.layout.board
    found = []
    shot = tmp_path / ("shot-%s.ppm" % scale)
    left, top = shown_photograph(app, scale, shot)
    keep_shot("scaling-%s" % scale)
    width, height = int(size.width * s + 0.5), int(size.height * s + 0.5)
    expected_left = (app.x.screen_size[0] - width) // 2
    if abs(left - expected_left) > 2:
        found.append("scale %s: photograph at x %d, not centred (%d)"
                        % (scale, left, expected_left))
    shown = tmp_path / ("shown-%s.png" % scale)
    back = tmp_path / ("back-%s.png" % scale)
    convert(shot, "-crop", "%dx%d+%d+%d" % (width, height, left, top), "+repage", shown)
    convert(shown, "-resize", "%dx%d!" % (size.width, size.height), back)
    reference = refs["single"] if scale == "1" else refs["double-down"]

    if scale == "2":
        mixed = mixed_blocks(shown)
        exact = compare_metric("AE", shown, refs["double"], "4%")
        print("scale 2: %.3f of the 2x2 blocks mixed, %d pixels off the double picture"
              % (mixed, exact))
        if not mixed > 0.5:
            found.append("scale 2: the photograph is pixel-doubled")
        # The tinted circles aside (4 x their logical area), the
        # photograph is the double picture itself.
        if not exact < 4 * refs["circle area"]:
            found.append("scale 2: not the double picture")
    elif scale != "1":
        down, up = tmp_path / "down.png", tmp_path / "up.png"
        convert(refs["double"], "-filter", "Triangle", "-resize", "%dx%d!" % (width, height),
                down)
        convert(refs["single"], "-sample", "%dx%d!" % (width, height), up)
        off = compare_metric("AE", shown, down, "12%")
        to_double = compare_metric("RMSE", shown, down)
        to_single = compare_metric("RMSE", shown, up)
        print("scale %s: %d pixels off the double picture by more than 12%%; difference "
              "%.4f from it, %.4f from the single one enlarged"
              % (scale, off, to_double, to_single))
        if not off * 100 < width * height * 7:
            found.append("scale %s: the double picture does not match" % scale)
        if not to_double * 1.2 < to_single:
            found.append("scale %s: the photograph lacks the double picture's detail"
                            % scale)

    outside = compare_metric("AE", back, reference, "12%")
    worst = 0
    for h in layout.highlights:
        r = h.rect
        diff = guide.block_difference(back, r.x, r.y, reference, r.x, r.y, r.width,
                                      r.height, "35%")
        worst = max(worst, int(100 * diff // (r.width * r.height)))
    print("scale %s: photograph %dx%d at (%d, %d), %d pixels off by more than 12%%, worst "
          "circle %d%% off by more than 35%%" % (scale, width, height, left, top, outside,
                                                 worst))
    # Tinted rings and resampled edges aside (a photograph one pixel off
    # differs in over 7% of its pixels), the photograph matches, and no
    # circle shows another part of it. Above scale 1 the screen shows
    # detail the scaled-down reference has lost; the comparison at the
    # screen's own size above stands for it.
    if scale == "1" and not outside < size.width * size.height / 25:
        found.append("scale 1: the photograph does not match")
    if worst > 7:
        found.append("scale %s: a circle is not over its place" % scale)

    return found, left, top


@pytest.mark.screen("2560x1600x24")
def test_scaling(session, start_app, layout, tmp_path, keep_shot):
    photo = os.environ["SETTINGS_PHOTO"]
    double = photo[:-len(".jpg")] + "@2x.jpg"
    size = layout.board
    reference1, double_png, reference2 = (tmp_path / n for n in
                                          ("reference-1.png", "double.png", "reference-2.png"))
    convert(photo, reference1)
    convert(double, double_png)
    convert(double, "-resize", "%dx%d!" % (size.width, size.height), reference2)
    refs = {"single": reference1, "double": double_png, "double-down": reference2,
            "circle area": sum(h.rect.width * h.rect.height for h in layout.highlights)}
    clock = layout.highlight("ClockHighlight")
    failures = []
    for scale in SCALES:
        s = float(scale)
        app = start_app(log_name="app-%s.log" % scale, QT_SCALE_FACTOR=scale)
        app.windows.wait_main()
        x = app.x
        # The instructions open over the photograph: close them, and wait
        # until the screen no longer shows them where they stood, and the
        # program has handled what it was told meanwhile.
        help_window = app.windows.wait_window(guide.INSTRUCTIONS)
        covered = x.frame_rect(help_window).intersect(x.client_rect(app.main))
        x.focus(help_window)
        before = x.grab(covered).data
        app.user.key("alt+F4")
        x.wait_gone(guide.INSTRUCTIONS, 10)
        x.wait("the uncovered photograph drawn", lambda: x.grab(covered).data != before, 10)
        x.ping(app.main)

        # The photograph may be drawn again once its double picture is in:
        # the checks are repeated as the screen changes, until they pass.
        last = []

        def pictured():
            last[:] = picture_failures(app, scale, tmp_path, refs, keep_shot)
            return not last[0]
        try:
            x.wait("the photograph shown right at scale %s" % scale, pictured, 30)
        except AssertionError:
            failures.extend(last[0])
        left, top = last[1:]

        # The clock circle's popup opens beside its circle: its frame's
        # corner less the photograph's, in logical pixels, is where the
        # definition puts the clock panel from the photograph, at every
        # scale. The popup is placed first with the frame expected and again
        # once the window manager has framed it: the place is read when it
        # is final, or last seen when the wait runs out.
        r = clock.rect
        x.move_pointer(int(left + (r.x + r.width // 2) * s), int(top + (r.y + r.height // 2) * s))
        popup = app.windows.wait_window(clock.title)
        panel, board = layout.panels[clock.panel], layout.board
        designed = (panel.x - board.x, panel.y - board.y)
        seen = []

        def placed():
            client, ext = x.client_rect(popup), x.frame_extents(popup)
            if client is None or ext is None:
                return False
            seen[:] = [((client.x - ext.left - left) / s, (client.y - ext.top - top) / s)]
            # At scale 1 nothing is rounded and the place is exact; above
            # it Qt rounds positions and frame margins to whole logical
            # pixels, which leaves up to a physical pixel.
            slack = 0 if s == 1 else 1 / s + 1e-9
            return all(abs(got - want) <= slack for got, want in zip(seen[0], designed))
        try:
            x.wait("the popup at its place at scale %s" % scale, placed, 10)
        except AssertionError:
            failures.append("scale %s: the popup's frame stands at %s from the photograph, "
                            "designed at %s" % (scale, seen and tuple(round(v, 2)
                                                                      for v in seen[0]),
                                                designed))
        print("scale %s: popup frame at %s from the photograph" % (scale, seen))
        app.program.stop()
    assert not failures, "\n".join(failures)
