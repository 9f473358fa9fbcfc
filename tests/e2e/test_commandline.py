"""The real program's command line with no display at all: --help,
--version and usage errors answer on the right stream with the right status,
and a start without a display ends with one sentence and status 1 instead of
Qt's abort. Qt's own options keep working."""
import os
import subprocess

import pytest

USAGE = "Usage: twinport-settings [options] [FILE]"
VERSION = "twinport-settings " + os.environ.get("SETTINGS_VERSION", "?")


def headless(argv, timeout=None):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    try:
        r = subprocess.run(argv, env=env, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired as e:
        return None, e.stdout or "", (e.stderr or b"").decode() if isinstance(
            e.stderr, bytes) else (e.stderr or "")
    return r.returncode, r.stdout, r.stderr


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
    code, out, err = headless([settings_exe, *arguments.split()])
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
    argv = [settings_exe]
    if display:
        display = _free_display()
        argv = ["env", "DISPLAY=" + display, settings_exe]
    code, out, err = headless(argv)
    assert code == 1, err
    assert len(err.splitlines()) == 1, err
    assert "desktop session" in err
    if display:
        assert "display %s " % display in err, "the display is not named: " + err
    assert out == ""


def test_offscreen(settings_exe):
    """Qt's offscreen platform needs no display: the program starts and
    stays up until it is stopped, rather than ending at once."""
    code, out, err = headless([settings_exe, "-platform", "offscreen"], timeout=5)
    assert code is None, "ended with status %s: %s" % (code, err)
    assert "desktop session" not in err
