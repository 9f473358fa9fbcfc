"""The real program's command line with no display at all: --help,
--version and usage errors answer on the right stream with the right status,
and a start without a display ends with one sentence and status 1 instead of
Qt's abort. Qt's own options keep working."""
import os
import subprocess

import pytest

from program import headless_env, run_headless
from xsession import read_until

USAGE = "Usage: twinport-settings [options] [FILE]"
VERSION = "twinport-settings " + os.environ.get("SETTINGS_VERSION", "?")


# arguments, status, the stream written, its lines (the usage may follow an
# error as its second line; an answer that is not the usage is one line).
ANSWERS = [
    ("--help", 0, "out", [USAGE]),
    ("-h", 0, "out", [USAGE]),
    ("--version", 0, "out", [VERSION]),
    ("-v -platform offscreen", 0, "out", [VERSION]),
    ("--bogus", 2, "err", ["twinport-settings: Unknown option 'bogus'.", USAGE]),
    # One settings file may be named; a second name is one too many.
    ("a.twinport card.jpg", 2, "err", ["twinport-settings: Unexpected argument 'card.jpg'.", USAGE]),
]


@pytest.mark.parametrize("arguments,status,stream,lines", ANSWERS, ids=[a[0] for a in ANSWERS])
def test_answers(settings_exe, arguments, status, stream, lines):
    code, out, err = run_headless([settings_exe, *arguments.split()])
    written, other = (out, err) if stream == "out" else (err, out)
    assert code == status
    got = written.splitlines()
    assert got[:len(lines)] == lines
    if lines[0] != USAGE and len(lines) == 1:
        assert len(got) == 1, "more than one line: %r" % written
    assert other == "", "wrote to the other stream: %r" % other


def test_name_not_in_utf8(settings_exe, tmp_path):
    """Decoded as text, such a name stood for another: an existing settings
    file was reported missing, and the sheet was written to a name with a
    replacement character in it."""
    folder = bytes(tmp_path)
    settings = os.path.join(folder, b"bad\xffname.twinport")
    with open(settings, "wb") as f:
        f.write(b"format = 1\ncard = TWINPORT-2\n")
    for arguments, shown in [([b"--export-sheet", os.path.join(folder, b"out\xff.pdf")],
                               "out\\xFF.pdf"),
                              ([b"--export-sheet", os.path.join(folder, b"sheet.pdf"), settings],
                               "bad\\xFFname.twinport")]:
        code, out, err = run_headless([settings_exe, *arguments])
        assert code == 2, err
        assert err.splitlines()[:2] == [
            'twinport-settings: The name "%s/%s" is not valid UTF-8; this program refuses it '
            'rather than use another name.' % (tmp_path, shown), USAGE]
        assert out == ""
    assert os.listdir(folder) == [b"bad\xffname.twinport"], "written: %r" % os.listdir(folder)


def _free_display():
    n = 900
    while os.path.exists("/tmp/.X11-unix/X%d" % n) or os.path.exists("/tmp/.X%d-lock" % n):
        n += 1
    return ":%d" % n


# Starts without a usable display: the arguments, the environment (FREE
# stands for an X display nobody serves, RUNTIME for the test's own
# XDG_RUNTIME_DIR, where no compositor listens) and what the one sentence
# names. Without QT_QPA_PLATFORM a set WAYLAND_DISPLAY, or a Wayland session
# type, makes Qt try Wayland and then X11: the sentence names both.
NO_DISPLAY = [
    ("nothing set", [], {}, ["(DISPLAY is empty)"]),
    ("X11 display unserved", [], {"DISPLAY": "FREE"}, ["display FREE "]),
    ("X11 display given unserved", ["-display", "FREE"], {}, ["display FREE "]),
    ("Wayland chosen, no compositor", [],
     {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "wayland-7"},
     ["Wayland display wayland-7 "]),
    ("Wayland chosen, WAYLAND_DISPLAY unset", ["-platform", "wayland"], {},
     ["Wayland display wayland-0 "]),
    ("Wayland socket by its path", [],
     {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "RUNTIME/gone"},
     ["Wayland display RUNTIME/gone "]),
    ("WAYLAND_DISPLAY naming nothing, no DISPLAY", [], {"WAYLAND_DISPLAY": "nothing-here"},
     ["Wayland display nothing-here ", "(DISPLAY is empty)"]),
    ("Wayland session, X11 display unserved", [],
     {"XDG_SESSION_TYPE": "wayland", "DISPLAY": "FREE"},
     ["Wayland display wayland-0 ", "display FREE "]),
]


@pytest.mark.parametrize("arguments,env,names", [c[1:] for c in NO_DISPLAY],
                         ids=[c[0] for c in NO_DISPLAY])
def test_no_display(settings_exe, tmp_path, arguments, env, names):
    free = _free_display()
    runtime = str(tmp_path)

    def fill(text):
        return text.replace("FREE", free).replace("RUNTIME", runtime)
    env = {name: fill(value) for name, value in env.items()}
    code, out, err = run_headless([settings_exe, *map(fill, arguments)],
                                  XDG_RUNTIME_DIR=runtime, **env)
    assert code == 1, err
    assert len(err.splitlines()) == 1, err
    assert "needs a display" in err and "desktop session" in err, err
    for name in names:
        assert fill(name) in err, "%r is not named: %s" % (fill(name), err)
    assert out == ""


def test_no_platform_plugin(settings_exe):
    """A window system Qt has no plugin for is said in one sentence too."""
    code, out, err = run_headless([settings_exe], QT_QPA_PLATFORM="tty")
    assert code == 1, err
    assert len(err.splitlines()) == 1, err
    assert 'platform plugin "tty" is not installed' in err, err
    assert out == ""


def test_offscreen(settings_exe):
    """Qt's offscreen platform needs no display: the program starts rather
    than ending at once, and is still running when it opens its
    instructions by itself, once idle in its event loop. That platform
    cannot raise a window, and says so: that line tells the moment."""
    program = subprocess.Popen([settings_exe, "-platform", "offscreen"], env=headless_env(),
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    try:
        err = read_until(program.stderr.fileno(),
                         lambda text: b"does not support raise()" in text,
                         "the instructions raised").decode()
        assert program.poll() is None, "ended with status %s: %s" % (program.returncode, err)
    finally:
        program.kill()
        program.wait()
        program.stderr.close()
    assert "desktop session" not in err
