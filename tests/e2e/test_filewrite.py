"""Exporting the setup sheet through the real file dialog where writing a
file can go wrong:
- without a home folder (HOME unset) the dialog proposes a name in the
  current folder, and the sheet is written there;
- a name that is a link leading nowhere, or a pipe, is refused with a
  message box before any question whether to replace it, the dialog stays
  open, and the link or the pipe stays as it was;
- when the folder turns read-only between writing and renaming, the box
  gives the real reason and the earlier sheet stays whole.
The boxes are read as a screen reader reads them (AT-SPI).
RENAME_FAULT_LIBRARY names the test seam that makes a folder read-only at
the moment of a rename (tests/fixtures/renamefault)."""
import os
import stat

import pytest

import guide
import xsession

EXPORT = "Export Setup Sheet as PDF"
SHEET = "twinport-2-setup-sheet.pdf"


def could_not_save(path):
    return 'The setup sheet could not be saved as "%s".' % path


def start_guide(start_accessible, **env):
    """The program with its main window maximised and the instructions
    that open by themselves shown: after that nothing takes the keyboard
    from the dialog."""
    pytest.importorskip("pyatspi")
    app = start_accessible(**env)
    app.windows.wait_main()
    app.windows.wait_window(guide.INSTRUCTIONS)
    return app


@pytest.fixture
def homeless(tmp_path, start_accessible):
    """The program without a home folder, started in a folder of its own
    ("work"); returns it and that folder."""
    work = tmp_path / "work"
    work.mkdir()
    return start_guide(start_accessible, cwd=str(work), HOME=None), work


def export_as(app, name=None):
    """File > Export Setup Sheet as PDF; types NAME over the proposed one
    when given, and accepts. Returns the dialog's window."""
    x = app.x
    app.user.open_menu(app.main, "f")
    app.user.key("d")
    dialog = app.windows.wait_window(EXPORT, 10)
    x.focus(dialog)
    if name is not None:
        app.user.key("ctrl+a")
        app.user.type_text(str(name))
    app.user.key("Return")
    return dialog


def assert_box_says(app, dialog, text, shot, key, keep_shot):
    """Waits for the box besides the dialog, asserts that it says TEXT,
    keeps a picture of it, answers it with KEY; returns all it said."""
    box = app.windows.wait_box(EXPORT, dialog)
    said = app.reader.said(EXPORT)
    assert text in said, "the box said: %s" % said
    keep_shot(shot, app.x.client_rect(box))
    app.user.answer_box(box, key)
    return said


def test_no_home(homeless):
    """The dialog proposes the sheet's name in the current folder."""
    app, work = homeless
    dialog = export_as(app)
    app.x.wait("the dialog closed", lambda: not app.x.viewable(dialog), 10, app.program.failing)
    # The sheet is written before the program next reads its events.
    app.x.ping(app.main)
    sheet = work / SHEET
    assert sheet.exists(), "no sheet in the current folder: %s" % os.listdir(work)
    assert sheet.read_bytes().startswith(b"%PDF-")
    assert os.listdir(work) == [SHEET]
    app.x.wait_gone(EXPORT, 10)


def dangling_link(work, elsewhere):
    path = work / "dangling.pdf"
    path.symlink_to(elsewhere / "missing.pdf")
    return path, lambda: os.readlink(path) == str(elsewhere / "missing.pdf")


def pipe(work, elsewhere):
    path = work / "pipe.pdf"
    os.mkfifo(path)
    return path, lambda: stat.S_ISFIFO(os.lstat(path).st_mode)


# What the name is, the reason the box gives, the picture's name.
REFUSED = [
    (dangling_link, "Link to a missing file", "filewrite-dangling-link"),
    (pipe, "Not a regular file", "filewrite-pipe"),
]


@pytest.mark.parametrize("make,reason,shot", REFUSED, ids=["dangling-link", "pipe"])
def test_refused(homeless, tmp_path, keep_shot, make, reason, shot):
    """Refused at once, before any question whether to replace it; the
    dialog stays open until Esc, and nothing is created."""
    app, work = homeless
    elsewhere = tmp_path / "elsewhere"
    elsewhere.mkdir()
    path, left_alone = make(work, elsewhere)
    dialog = export_as(app, path)
    said = assert_box_says(app, dialog, could_not_save(path), shot, "Return", keep_shot)
    assert reason in said, "the box said: %s" % said
    assert app.x.viewable(dialog), "the dialog closed on a refused name"
    app.x.focus(dialog)
    app.user.key("Escape")
    app.x.wait_gone(EXPORT, 10)
    assert left_alone(), "%s changed: %s" % (path.name, os.listdir(work))
    assert os.listdir(work) == [path.name]
    assert os.listdir(elsewhere) == [], "a file appeared where the link leads"


def can_set_immutable(folder):
    """Whether this system lets us set the immutable flag (it needs
    CAP_LINUX_IMMUTABLE and a file system that has the flag)."""
    folder.mkdir()
    if xsession.run(["chattr", "+i", str(folder)], capture_output=True).returncode != 0:
        return False
    xsession.run(["chattr", "-i", str(folder)], check=True)
    return True


def test_read_only_folder(start_accessible, tmp_path, keep_shot):
    """The folder turns immutable (which stops the superuser too) when the
    finished sheet is to take the earlier one's name: the box gives the
    system's reason and the earlier sheet is whole."""
    if not can_set_immutable(tmp_path / "probe"):
        pytest.skip("this system does not let us set the immutable flag")
    seam = os.environ.get("RENAME_FAULT_LIBRARY", "")
    assert os.path.isfile(seam), "no rename seam (%r)" % seam
    home = tmp_path / "home"
    docs = home / "Documents"
    docs.mkdir(parents=True)
    sheet = docs / SHEET
    sheet.write_text("an earlier sheet")
    app = start_guide(start_accessible, HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"),
                      LD_PRELOAD=seam, RENAME_FAULT="immutable")
    dialog = export_as(app)
    assert_box_says(app, dialog, "already exists", "filewrite-replace-earlier", "y", keep_shot)
    said = assert_box_says(app, dialog, could_not_save(sheet), "filewrite-read-only-folder",
                           "Return", keep_shot)
    assert "Operation not permitted" in said, "the box said: %s" % said
    assert sheet.read_text() == "an earlier sheet", "the earlier sheet changed"
    assert os.listdir(docs) == [SHEET]
