"""Scale factors that are not positive and finite once crashed the program
in its first paint. It now shows its windows unscaled, as without a factor,
and says so in one warning line."""
import pytest

import guide


@pytest.mark.parametrize("factor", ["-1", "0", "nan", "inf"])
def test_absurdscale(start_app, factor):
    app = start_app(QT_SCALE_FACTOR=factor)
    app.windows.wait_main()
    # The instructions open after the set-up: by then the main window, its
    # header line and the photograph have been painted.
    app.windows.wait_window(guide.INSTRUCTIONS)
    assert app.program.running(), "the program ended at QT_SCALE_FACTOR=%s" % factor
    width = app.x.client_rect(app.main).width
    screen = app.x.screen_size[0]
    assert screen - 80 <= width <= screen, "the window is %d pixels wide" % width
    warning = "QT_SCALE_FACTOR=%s is not a positive number" % factor
    log = app.program.log()
    assert log.count(warning) == 1, log
