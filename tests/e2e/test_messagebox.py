"""A message box stands above every other window of the program and
has the focus: the program built with a damaged photograph reports it in a
box, and the instructions window that opens by itself a moment later must
not hide that box. Enter then answers the box."""
import os

import guide


def test_in_front(start_app, keep_shot):
    app = start_app([os.environ["SETTINGS_DAMAGED_PHOTO"]])
    x = app.x
    help_window = app.windows.wait_window(guide.INSTRUCTIONS)

    def box():
        # The program's window titled "Setup" that is not the main window
        # (the one that spans the screen).
        for wid in x.windows_titled(guide.MAIN):
            client = x.client_rect(wid)
            if client and client.width < x.screen_size[0] - 280:
                return wid
        return None
    box_window = x.wait("a message box", box, 20)

    def in_front():
        stack = x.stacking()
        return (box_window in stack and help_window in stack
                and stack.index(box_window) > stack.index(help_window)
                and x.active_window() == box_window)
    x.wait("the box %#x above the instructions %#x, with the focus" % (box_window, help_window),
           in_front, 10, seen=lambda: "stacking %s, active %s" % (
               [hex(w) for w in x.stacking()], x.active_window()))
    keep_shot("messagebox-in-front")

    # Enter, typed without aiming at any window, answers the box.
    app.user.key("Return")
    x.wait("the box closed", lambda: not x.viewable(box_window), 10)
    assert x.shown(guide.INSTRUCTIONS), "the instructions closed too"
