"""The program's windows as the X server reports them: found by title,
their frames once settled, the popups shown, the work area. Each wait
returns what it waited for, or fails naming what did not come; none judges
whether the program did right, which the tests say themselves."""
import guide


class Windows:
    """The windows of one running program."""

    def __init__(self, session, layout, program):
        self.x, self.layout, self.program = session.x, layout, program
        self.main = None  # the main window, once wait_main has found it
        self.board = None  # where its photograph stands on the screen

    def wait_window(self, title, timeout=None):
        """The first shown window titled TITLE."""
        return self.x.wait_window(title, timeout, self.program.failing)

    def wait_main(self, timeout=None, width=None):
        """The main window, maximised: its frame spans the screen's width
        (or WIDTH, a monitor's). Most tests find the photograph's circles by
        that state."""
        self.main = self.wait_window(guide.MAIN, timeout)
        width = width or self.x.screen_size[0]
        self.x.wait("the main window maximised",
                    lambda: (f := self.x.frame_rect(self.main)) and f.width >= width, timeout,
                    self.program.failing, lambda: "frame %s" % self.x.frame_rect(self.main))
        self.board = guide.Board(self.layout, self.x, self.main)
        return self.main

    def wait_box(self, title, besides=None, timeout=20):
        """A message box: the program's shown window titled TITLE other than
        BESIDES (a dialog that shares its title). Once it is found the
        program has also taken in all it was told before."""
        box = self.x.wait("a box titled %r" % title, lambda: next(
            (w for w in self.x.windows_titled(title) if w != besides), None), timeout,
            self.program.failing)
        self.x.ping(box)
        return box

    def wait_new(self, before, timeout=None):
        """A window of the program shown that was not among BEFORE (a menu's
        drop-down, which has no title)."""
        return self.x.wait("a new window of the program", lambda: (sorted(
            self.x.app_windows(self.program.pid) - before) or [None])[0], timeout,
            self.program.failing)

    def wait_menu_closed(self, menu):
        self.x.wait("the menu closed",
                    lambda: menu not in self.x.app_windows(self.program.pid), 10,
                    self.program.failing)

    def shown_popups(self):
        """The titles of the option popups shown, in the Settings menu's
        order."""
        return [t for t in self.layout.options if self.x.shown(t)]

    def work_area(self, monitor=None):
        """The work area, within a monitor's rectangle when given."""
        area = self.x.work_area()
        return area.intersect(monitor) if monitor else area

    def off_centre(self, wid):
        """How far a window's frame centre stands from the main window's,
        (x, y) in half pixels (odd sizes centre between pixels); None while
        either has no frame."""
        main, frame = self.x.frame_rect(self.main), self.x.frame_rect(wid)
        if main is None or frame is None:
            return None
        return (2 * frame.x + frame.width - 2 * main.x - main.width,
                2 * frame.y + frame.height - 2 * main.y - main.height)

    def settled_frame(self, wid, timeout=None):
        """A window's frame once the window manager has framed it and
        nothing moves any more: the program and the window manager have
        answered all that was asked of them (a popup placed again by its
        real frame, say)."""
        self.x.wait("the frame of window %#x" % wid, lambda: self.x.frame_rect(wid), timeout,
                    self.program.failing)
        self.x.settle(wid, timeout)
        return self.x.frame_rect(wid)
