"""A user's hands on the program: the pointer (through the X server's test
extension) and the keyboard (xdotool). An action that opens or moves a
window returns it, or where it went, once the program and the window
manager have answered; whether that was right is for the test to say. Keys
are only typed: the test waits for what they bring."""
import guide
import xsession


class User:
    def __init__(self, session, layout, windows):
        self.x, self.env, self.layout, self.windows = session.x, session.env, layout, windows

    def click(self, x=None, y=None, number=1):
        """A click as a hand makes it: the program has the press before the
        release comes. On a window that is not active openbox holds the
        pointer, activates the window and only then hands the press on; a
        release sent meanwhile is reported where the pointer is by the time
        it is handed on, off the circle it was meant for."""
        if x is not None:
            self.x.move_pointer(x, y)
        self.x.button(True, number)
        self.x.wm_sync()
        self.x.ping(self.x.client_under_pointer() or self.windows.main)
        self.x.button(False, number)

    def key(self, *keys):
        """Keys as xdotool names them ("alt+s", "Return"), typed in turn."""
        xsession.run(["xdotool", "key", "--clearmodifiers", *keys], self.env, check=True)

    def type_text(self, text):
        xsession.run(["xdotool", "type", "--delay", "20", text], self.env, check=True)

    def hover(self, highlight):
        """Moves the pointer onto a circle and returns its popup's window."""
        x = self.x
        centre = self.windows.board.circle_centre(highlight)
        x.move_pointer(*centre)

        def seen():
            under = x.client_under_pointer()
            windows = ["%#x %s, state %s" % (w, "viewable" if x.viewable(w) else "unmapped",
                                            sorted(x.net_wm_state(w)))
                       for w in x.all_titled(highlight.title)]
            return "the pointer went to %s and is at %s, over %r; main frame %s; windows " \
                "so titled: %s; open: %s" % (
                    centre, x.pointer(), under and x.title(under),
                    x.frame_rect(self.windows.main), windows or "none",
                    self.windows.shown_popups())
        return x.wait("a popup titled %r" % highlight.title,
                      lambda: (x.windows_titled(highlight.title) or [None])[0], 10,
                      self.windows.program.failing, seen)

    def rest(self):
        """Moves the pointer to a resting place left of the photograph, clear
        of every circle and popup, and returns it."""
        ox, oy = self.windows.board.wait_origin()
        point = (ox - 60, max(oy + 20, 30))
        self.x.move_pointer(*point)
        return point

    def open_menu(self, window, letter):
        """Opens a menu of a window's menu bar with Alt and its mnemonic and
        returns the drop-down's window. A window of the program that takes
        the focus for itself meanwhile (a popup, a help window) swallows
        the keys: then the window is focused and the keys typed again."""
        for attempt in range(3):
            self.x.focus(window)
            before = self.x.app_windows(self.windows.program.pid)
            self.key("alt+" + letter)
            try:
                return self.windows.wait_new(before, 5)
            except xsession.WaitTimeout:
                if attempt == 2:
                    raise xsession.WaitTimeout(
                        "timed out waiting for a menu opened by alt+%s, typed three times; "
                        "the keyboard is in %s" % (letter, self.x.d.get_input_focus().focus))

    def choose_option(self, title):
        """Chooses an option's entry in the Settings menu from the keyboard,
        which opens its popup pinned (or closes it when checked)."""
        menu = self.open_menu(self.windows.main, "s")
        self.key(*["Down"] * self.layout.options.index(title), "Return")
        return menu

    def press_button(self, popup_window, title, button):
        """Clicks a button of a popup: NextButton, DoneButton..."""
        client = self.x.client_rect(popup_window)
        r = self.layout.popup_for(title).buttons[button]
        # Buttons keep their distance from the popup's bottom and sides.
        designed = self.layout.popup_for(title).client
        x = client.x + r.x + r.width // 2
        if button != "PreviousButton":
            x += (client.width - designed.width) // (2 if button == "NextButton" else 1)
        y = client.y + client.height - (designed.height - r.y) + r.height // 2
        self.click(x, y)

    def close_box(self, wid):
        """Clicks the close box: openbox puts it rightmost on the title bar."""
        x = self.x
        ext = x.wait("the frame of window %#x" % wid, lambda: x.frame_extents(wid), 10)
        if ext.top == 0:
            raise ValueError("window %#x has no title bar to click the close box of" % wid)
        client = x.client_rect(wid)
        self.click(client.right + ext.right - 8, client.y - ext.top // 2)

    def close_instructions(self):
        """Closes the instructions that open by themselves over the
        photograph with their close box (which only hides them)."""
        help_window = self.windows.wait_window(guide.INSTRUCTIONS)
        self.close_box(help_window)
        self.x.wait_gone(guide.INSTRUCTIONS, 10)
        return help_window

    def answer_box(self, box, key):
        """Answers a box with a key typed into it; returns once it is gone."""
        self.x.focus(box)
        self.key(key)
        self.x.wait("the box answered with " + key, lambda: not self.x.viewable(box), 10,
                    self.windows.program.failing)

    def place_frame(self, wid, frame):
        """Moves and sizes a window's frame as a user would (wmctrl stands
        in for the drag), and returns the frame it has once the window
        manager and the program have answered the move."""
        ext = self.x.frame_extents(wid)
        xsession.run(["wmctrl", "-i", "-r", str(wid), "-e", "0,%d,%d,%d,%d" % (
            frame.x + ext.left, frame.y + ext.top, frame.width - ext.left - ext.right,
            frame.height - ext.top - ext.bottom)], self.env, check=True)
        return self.windows.settled_frame(wid, 10)

    def maximise(self):
        """Maximises the main window, as its frame's button does, and
        returns its frame once the program has answered."""
        x, wid = self.x, self.windows.main
        x.set_state(wid, True, "MAXIMIZED_VERT", "MAXIMIZED_HORZ")
        x.wait("the main window maximised",
               lambda: {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"} <= x.net_wm_state(wid), 10,
               self.windows.program.failing)
        return self.windows.settled_frame(wid, 10)

    def unmaximise(self):
        """Un-maximises the main window, as its frame's button does, and
        returns the frame it has once the program has placed it, as it does
        on leaving that state."""
        x, wid = self.x, self.windows.main
        # openbox gives a maximised window a frame without borders, and sets
        # the frame of the normal window after the state: until then the
        # maximised client and frame still add up to the work area.
        maximised_frame = x.frame_extents(wid)
        x.set_state(wid, False, "MAXIMIZED_VERT", "MAXIMIZED_HORZ")
        x.wait("the main window out of the maximised state, with its borders back",
               lambda: not {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"} & x.net_wm_state(wid)
               and x.frame_extents(wid) != maximised_frame, 10, self.windows.program.failing,
               lambda: "states %s, frame %s" % (sorted(x.net_wm_state(wid)), x.frame_rect(wid)))
        return self.windows.settled_frame(wid, 10)
