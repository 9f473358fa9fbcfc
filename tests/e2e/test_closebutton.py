"""The window's own close button ends the program, as File > Exit does."""


def test_closebutton(app):
    app.user.close_box(app.main)
    assert app.program.wait_exit(10) == 0
