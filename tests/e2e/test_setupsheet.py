"""The setup sheet from the running guide: a choice made in a popup by
keyboard, then File > Export Setup Sheet as PDF through the real file
dialog, the file name typed in; the PDF is one page naming the choice.
Ctrl+P opens the print preview, and Esc closes it. Exported without a
display, the sheet's paper is the locale's paper category's."""
import re

import pytest

import guide
import xsession
from program import run_headless

EXPORT = "Export Setup Sheet as PDF"


@pytest.fixture
def home(tmp_path):
    """A home of its own: the dialog starts in its documents folder."""
    home = tmp_path / "home"
    (home / "Documents").mkdir(parents=True)
    return home


@pytest.fixture
def sheet_app(start_app, home):
    app = start_app(HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"))
    app.windows.wait_main()
    return app


def choose_rs422(app, layout):
    """Starts the tour from the instructions: the protocol popup opens; a
    click opens its drop-down list, Down and Return choose RS-422, whose
    jumper then shows its cap."""
    x = app.x
    x.focus(app.windows.wait_window(guide.INSTRUCTIONS))
    app.user.key("Return")
    title = "Communication Protocol"
    popup = app.windows.wait_window(title, 10)
    client = x.client_rect(popup)
    box = layout.component("ProtocolBox")
    app.user.click(client.x + box.x + box.width // 3, client.y + box.y + box.height // 2)
    app.user.key("Down", "Return")
    jumper = layout.component("_422Jumper")
    point = (client.x + jumper.x + jumper.width // 2, client.y + jumper.y + jumper.height // 2)
    x.wait("RS-422 chosen in the popup",
           lambda: guide.pixel_kind(x.grab(guide.Rect(*point, 1, 1)).pixel(*point)) == "cap", 10)


def test_export_pdf(sheet_app, layout, home, keep_shot):
    app, x = sheet_app, sheet_app.x
    for tool in ("pdfinfo", "pdftotext"):
        assert xsession.run(["which", tool], capture_output=True).returncode == 0, \
            "%s is missing (package poppler-utils)" % tool
    choose_rs422(app, layout)

    # File > Export Setup Sheet as PDF from the keyboard: alt+f, then D.
    app.user.open_menu(app.main, "f")
    app.user.key("d")
    dialog = app.windows.wait_window(EXPORT, 10)
    x.focus(dialog)
    keep_shot("setupsheet-dialog", x.client_rect(dialog))
    # The name field holds the proposed name, selected or not: replace it.
    app.user.key("ctrl+a")
    app.user.type_text("typed-sheet")
    app.user.key("Return")
    sheet = home / "Documents" / "typed-sheet.pdf"
    x.wait_gone(EXPORT, 10)
    # The sheet is written before the main window repaints where the
    # dialog was, which wakes this wait.
    x.wait("the sheet written", lambda: sheet.exists() and sheet.stat().st_size > 0, 20)

    info = xsession.run(["pdfinfo", str(sheet)], capture_output=True, text=True).stdout
    assert re.search(r"^Pages:\s+1$", info, re.M), info
    text = " ".join(xsession.run(["pdftotext", "-raw", str(sheet), "-"], capture_output=True,
                                 text=True).stdout.split())
    for row in ["1 Communication Protocol RS-422", "2 Output Termination Termination on",
                "3 Input Termination Termination on", "4 Clock Rate X1"]:
        assert row in text, "the sheet lacks %r: %s" % (row, text)
    # Nothing else was left in the folder (no temporary file).
    assert [p.name for p in (home / "Documents").iterdir()] == ["typed-sheet.pdf"]


def test_print_preview(sheet_app, keep_shot):
    app, x = sheet_app, sheet_app.x
    app.user.close_instructions()
    x.focus(app.main)
    app.user.key("ctrl+p")
    preview = app.windows.wait_window("Print Setup Sheet", 20)
    keep_shot("setupsheet-preview", x.client_rect(preview))
    x.focus(preview)
    app.user.key("Escape")
    x.wait_gone("Print Setup Sheet", 10)
    assert app.program.running(), "the program ended"


# LC_ALL, LC_PAPER, LANG and the paper pdfinfo names. None of these
# locales needs to be installed.
PAPERS = [
    ("", "en_GB.UTF-8", "en_US.UTF-8", "A4"),
    ("", "en_US.UTF-8", "en_GB.UTF-8", "letter"),
    ("en_GB.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "A4"),
]


@pytest.mark.parametrize("all_,paper,lang,name", PAPERS,
                         ids=["LC_PAPER A4", "LC_PAPER Letter", "LC_ALL first"])
def test_export_paper(settings_exe, tmp_path, all_, paper, lang, name):
    pdf = tmp_path / "sheet.pdf"
    status, out, err = run_headless([settings_exe, "--export-sheet", str(pdf)],
                                    LC_ALL=all_, LC_PAPER=paper, LANG=lang)
    assert status == 0, err
    info = xsession.run(["pdfinfo", str(pdf)], capture_output=True, text=True).stdout
    assert re.search(r"^Page size:.* pts \(%s\)$" % name, info, re.M), info
