"""Saved settings with the real program. Without any display,
--export-sheet writes the sheet of a settings file, or of the factory
settings, read back with pdftotext, and fails with one sentence. On Xvfb +
openbox: a settings file named on the command line is open at start, File >
Save Settings As saves it through the real file dialog, File > Open
Settings opens another one through it, and a bad file, opened either way,
ends in one message box naming it and changes nothing. Help > About shows
the program's box, and the program goes on until File > Exit."""
import os
import shutil
from dataclasses import dataclass
from pathlib import Path

import pytest

import guide
import xsession
from program import run_headless

SAVE = "Save Settings As"
OPEN = "Open Settings"
ABOUT = "About Twinport Settings"

NO_CAP = """\
# The lab's cards
format = 1
card = TWINPORT-2
Communication Protocol = RS-422
Output Termination = Termination off
Input Termination = Termination on
Clock Rate = X1
Clock Rate jumper = No cap fitted
"""
# Every option differs from NO_CAP's.
FAST = """\
format = 1
card = TWINPORT-2
Communication Protocol = RS-485
Output Termination = Termination on
Input Termination = Termination off
Clock Rate = X4
"""
BROKEN = FAST.replace("Clock Rate = X4\n", "Clock Rate = X8\n")
BROKEN_LINE = 'Line 6: "X8" is not a value of Clock Rate (X1, X4).'
FACTORY = """\
format = 1
card = TWINPORT-2
Communication Protocol = RS-485
Output Termination = Termination on
Input Termination = Termination on
Clock Rate = X1
"""


@dataclass(frozen=True)
class Files:
    home: Path
    docs: Path  # where the file dialogs start
    no_cap: Path  # the clock cap fitted nowhere, outside the documents
    fast: Path
    broken: Path  # FAST with a clock rate the card does not have


@pytest.fixture
def files(tmp_path):
    """A home of its own, whose documents folder the dialogs start in, and
    the settings files."""
    home = tmp_path / "home"
    docs = home / "Documents"
    docs.mkdir(parents=True)
    f = Files(home, docs, tmp_path / "lab.twinport", docs / "fast.twinport",
              docs / "broken.twinport")
    f.no_cap.write_text(NO_CAP)
    f.fast.write_text(FAST)
    f.broken.write_text(BROKEN)
    return f


def settings_of(text):
    """The settings a file holds: its lines without comments and blank lines."""
    return [line for line in text.splitlines()
            if line.strip() and not line.startswith(("#", ";"))]


def assert_same_settings(expected, path):
    assert path.exists() and path.stat().st_size > 0, "no file %s: %s" % (
        path.name, sorted(os.listdir(path.parent)))
    assert settings_of(path.read_text()) == settings_of(expected), \
        "%s holds %r" % (path.name, path.read_text())


def headless(argv, home):
    """Runs the program with no display at all and HOME for its home:
    (status, stdout, stderr)."""
    return run_headless(argv, HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"))


def sheet_text(pdf):
    assert shutil.which("pdftotext"), "pdftotext is missing (package poppler-utils)"
    text = xsession.run(["pdftotext", "-raw", str(pdf), "-"], capture_output=True,
                        text=True, check=True).stdout
    return " ".join(text.split())


# A settings file (or the factory settings) and rows its sheet must hold.
SHEETS = [
    ("no_cap", ["1 Communication Protocol RS-422", "2 Output Termination Termination off",
                "3 Input Termination Termination on", "4 Clock Rate No cap fitted", " COM ",
                "The photograph shows the card as shipped"]),
    (None, ["1 Communication Protocol RS-485", "4 Clock Rate X1"]),
]


@pytest.mark.parametrize("source,rows", SHEETS, ids=["file", "factory"])
def test_export_sheet(settings_exe, files, tmp_path, source, rows):
    """A clock cap fitted nowhere is printed as such."""
    pdf = tmp_path / "sheet.pdf"
    argv = [settings_exe, "--export-sheet", str(pdf)]
    if source:
        argv.append(str(getattr(files, source)))
    status, out, err = headless(argv, files.home)
    assert status == 0, err
    assert out == "" and err == "", "the export wrote: %r %r" % (out, err)
    text = sheet_text(pdf)
    for row in rows:
        assert row in text, "the sheet lacks %r: %s" % (row, text)


# The arguments after --export-sheet (the PDF first) and what the one line
# on stderr says.
FAILURES = [
    ("bad-file", lambda f, t: [t / "bad.pdf", f.broken],
     lambda f, t: "%s: %s" % (f.broken, BROKEN_LINE)),
    ("no-folder", lambda f, t: [t / "no" / "folder.pdf"],
     lambda f, t: "could not be written to %s" % (t / "no" / "folder.pdf")),
]


@pytest.mark.parametrize("arguments,expected", [c[1:] for c in FAILURES],
                         ids=[c[0] for c in FAILURES])
def test_export_fails(settings_exe, files, tmp_path, arguments, expected):
    argv = [str(a) for a in arguments(files, tmp_path)]
    status, out, err = headless([settings_exe, "--export-sheet", *argv], files.home)
    assert status == 1, "status %d: %r" % (status, err)
    assert len(err.splitlines()) == 1, err
    assert expected(files, tmp_path) in err
    assert out == ""
    assert not os.path.exists(argv[0]), "the failed export left %s" % argv[0]


# What --export-sheet is given in place of a PDF's name: a file of the
# test's folder, what it holds beforehand (None: nothing there yet), and
# what the one line on stderr says of it after its name.
SLIPS = [
    ("settings-file", "copy.twinport", FAST,
     "is a settings file's name, not a PDF's; the setup sheet was not written."),
    ("no-settings-file-yet", "copy.twinport", None,
     "is a settings file's name, not a PDF's; the setup sheet was not written."),
    ("other-file", "notes.txt", "my notes\n",
     "is not a PDF, so the setup sheet was not written over it."),
]


@pytest.mark.parametrize("name,content,sentence", [s[1:] for s in SLIPS],
                         ids=[s[0] for s in SLIPS])
def test_export_refuses_other_files(settings_exe, files, tmp_path, name, content, sentence):
    """The PDF's name forgotten, the settings file's given in its place:
    the settings file was replaced with the factory settings' sheet, and
    the program ended with status 0."""
    target = tmp_path / name
    if content is not None:
        target.write_text(content)
    for argv in ([target], [target, files.fast]):
        status, out, err = headless([settings_exe, "--export-sheet", *map(str, argv)],
                                    files.home)
        assert status == 2, "status %d: %r" % (status, err)
        assert err == "twinport-settings: %s %s\n" % (target, sentence)
        assert out == ""
        if content is None:
            assert not target.exists(), "the refused export wrote %s" % target
        else:
            assert target.read_text() == content, "the refused export changed %s" % target


def start_guide(start_accessible, settings_exe, files, *argv):
    """The program with the test's home (a settings file named, when
    given), its main window up; open to screen readers, for the message
    boxes."""
    app = start_accessible([settings_exe, *map(str, argv)], HOME=str(files.home),
                           XDG_CONFIG_HOME=str(files.home / ".config"))
    app.windows.wait_main()
    return app


def file_dialog(app, keys, title, name):
    """Runs a file dialog from the main window with KEYS and enters NAME in
    it; returns the dialog's window once it has closed."""
    x = app.x
    x.focus(app.main)
    app.user.key(keys)
    dialog = app.windows.wait_window(title, 10)
    x.focus(dialog)
    # The name field holds a proposed name, selected or not: replace it.
    app.user.key("ctrl+a")
    app.user.type_text(str(name))
    app.user.key("Return")
    x.wait("the dialog %r closed" % title, lambda: not x.viewable(dialog), 10, app.program.failing)
    # The name field's completion list holds the keyboard while it is up,
    # and the dialog hides before it: a key typed meanwhile is lost.
    x.wait("the dialog's completion list closed", lambda: not (
        x.app_windows(app.program.pid) - set(x.clients())), 10, app.program.failing)
    return dialog


def save_as(app, files, name, folder=None):
    """Saves through the dialog as NAME in the folder it starts in, the
    documents folder unless FOLDER is given; returns the file. The program
    writes it before it next reads its events, which a ping then proves."""
    file_dialog(app, "ctrl+s", SAVE, name)
    app.x.ping(app.main)
    return (folder or files.docs) / (name + ".twinport")


def assert_bad_file_box(app, files, dialog=None, keep_shot=None):
    """Asserts that one box tells of the broken file, naming it and its bad
    line; then answers it with Enter."""
    box = app.windows.wait_box(OPEN, dialog)
    if keep_shot:
        keep_shot("configfile-bad-file", app.x.client_rect(box))
    boxes = [w for w in app.x.windows_titled(OPEN) if w != dialog]
    assert boxes == [box], "more than one box: %s" % boxes
    said = app.reader.said(OPEN)
    assert 'The settings file "%s" could not be opened.' % files.broken in said, said
    assert BROKEN_LINE in said, said
    app.user.answer_box(box, "Return")


def test_file_on_command_line(start_accessible, settings_exe, files):
    """Saved again, the file named on the command line reads the same; Save
    As starts in its folder, not in the documents."""
    app = start_guide(start_accessible, settings_exe, files, files.no_cap)
    app.user.close_instructions()
    assert_same_settings(NO_CAP, save_as(app, files, "started", files.no_cap.parent))


def test_open_dialog(start_accessible, settings_exe, files):
    """File > Open Settings sets every option as the file says. The home
    then holds what was saved and Qt's file dialog state, nothing else."""
    app = start_guide(start_accessible, settings_exe, files, files.no_cap)
    app.user.close_instructions()
    file_dialog(app, "ctrl+o", OPEN, files.fast)
    assert_same_settings(FAST, save_as(app, files, "opened"))
    # The dialogs remember places for the run only: Qt's own store of the
    # folders they visited is not written either.
    kept = sorted(str(p.relative_to(files.home)) for p in files.home.rglob("*") if p.is_file())
    assert kept == ["Documents/broken.twinport", "Documents/fast.twinport",
                    "Documents/opened.twinport"], kept


def test_open_bad_file(start_accessible, settings_exe, files, keep_shot):
    """A bad file gives one message box and changes nothing."""
    app = start_guide(start_accessible, settings_exe, files, files.fast)
    app.user.close_instructions()
    dialog = file_dialog(app, "ctrl+o", OPEN, files.broken)
    assert_bad_file_box(app, files, dialog, keep_shot)
    assert app.program.running(), "the program ended"
    assert_same_settings(FAST, save_as(app, files, "after-bad"))
    assert sorted(os.listdir(files.docs)) == [
        "after-bad.twinport", "broken.twinport", "fast.twinport"]


def test_bad_file_on_command_line(start_accessible, settings_exe, files):
    """The guide starts with the factory settings and says why once its
    window is up."""
    app = start_guide(start_accessible, settings_exe, files, files.broken)
    # The instructions are built at the first idle moment, which may come
    # while the box is up: the window manager gives the keyboard to them
    # when they map, and the box takes it back. A key typed between the two
    # goes to the instructions, so the box is answered once they are up.
    app.windows.wait_window(guide.INSTRUCTIONS, 10)
    assert_bad_file_box(app, files)
    app.user.close_instructions()
    assert_same_settings(FACTORY, save_as(app, files, "factory"))


def test_about(start_accessible, settings_exe, files, keep_shot):
    """Help > About from the keyboard; the program goes on after its box,
    until File > Exit."""
    app = start_guide(start_accessible, settings_exe, files)
    app.user.close_instructions()
    app.user.open_menu(app.main, "h")
    app.user.key("a")
    about = app.windows.wait_window(ABOUT, 10)
    keep_shot("configfile-about", app.x.client_rect(about))
    app.user.answer_box(about, "Return")
    app.x.wait_gone(ABOUT, 10)
    assert app.program.running(), "the program ended"
    app.user.open_menu(app.main, "f")
    app.user.key("e")
    assert app.program.wait_exit(10) == 0
