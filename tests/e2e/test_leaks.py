"""A short journey through the real program ends cleanly: hover a circle,
pin its popup, Next, choose an item from the keyboard, open both Help
windows, then File > Exit. The program exits 0 and writes nothing: Qt's
warnings about the program's use of it (a connection to nothing, a painter
misused, an X request refused) and the program's own warnings would land in
its output. In a sanitizer build there is no AddressSanitizer,
UndefinedBehaviorSanitizer or LeakSanitizer report either; leaks inside
system libraries are suppressed by tests/lsan.supp, none of ours."""
import os
import re

import guide
import xsession

SUPPRESSIONS = os.path.join(os.path.dirname(__file__), "..", "lsan.supp")


def sanitized(exe):
    r = xsession.run(["ldd", exe], capture_output=True, text=True)
    return "libasan" in r.stdout


def test_leaks(session, start_app, layout, settings_exe):
    # A runtime folder of the session's own: without one Qt says which it
    # takes instead, which tells nothing about the program.
    env = {"XDG_RUNTIME_DIR": session.runtime_dir()}
    if sanitized(settings_exe):
        env["ASAN_OPTIONS"] = os.environ.get("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1")
        env["UBSAN_OPTIONS"] = os.environ.get("UBSAN_OPTIONS",
                                              "halt_on_error=1:print_stacktrace=1")
        extra = os.environ.get("LSAN_OPTIONS")
        env["LSAN_OPTIONS"] = "suppressions=%s:print_suppressions=0%s" % (
            os.path.abspath(SUPPRESSIONS), ":" + extra if extra else "")
    app = start_app(**env)
    app.windows.wait_main(60)
    x = app.x
    app.board.wait_origin()

    # The instructions come up over the photograph; close them from the
    # keyboard (openbox's Alt+F4) to uncover the circles.
    help_window = app.windows.wait_window(guide.INSTRUCTIONS, 60)
    x.focus(help_window)
    app.user.key("alt+F4")
    x.wait_gone(guide.INSTRUCTIONS, 20)

    circle = layout.highlight("ClockHighlight")
    popup = app.user.hover(circle)
    app.windows.settled_frame(popup)
    app.user.click()
    app.user.press_button(popup, circle.title, "NextButton")
    x.wait_gone(circle.title, 20)
    following = layout.options[(layout.options.index(circle.title) + 1) % len(layout.options)]
    app.windows.wait_window(following, 20)

    # The new popup has the keyboard in its combo box: Down chooses the next
    # item.
    app.user.key("Down")

    app.user.open_menu(app.main, "h")
    app.user.key("o")
    app.windows.wait_window(guide.INSTRUCTIONS, 30)
    app.user.open_menu(app.main, "h")
    app.user.key("t")
    app.windows.wait_window("Technical Support", 30)

    # File > Exit; the sanitizers' exit report is in the program's output.
    app.user.open_menu(app.main, "f")
    app.user.key("e")
    status = app.program.wait_exit(60)
    log = app.program.log()
    assert not re.search(r"ERROR: (Address|Leak)Sanitizer|runtime error:", log), log[-8000:]
    assert status == 0, "exit status %d: %s" % (status, log[-2000:])
    assert log == "", "the journey's output:\n" + log[-4000:]
