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


def _free_display():
    n = 900
    while os.path.exists("/tmp/.X11-unix/X%d" % n) or os.path.exists("/tmp/.X%d-lock" % n):
        n += 1
    return ":%d" % n


@pytest.mark.parametrize("display", ["", "unserved"])
def test_no_display(settings_exe, display):
    env = {}
    if display:
        display = env["DISPLAY"] = _free_display()
    code, out, err = run_headless([settings_exe], **env)
    assert code == 1, err
    assert len(err.splitlines()) == 1, err
    assert "desktop session" in err
    if display:
        assert "display %s " % display in err, "the display is not named: " + err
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
