"""What a desktop sees of the program's windows: the icon on the main
window and on a popup (the embedded one, in more than one size), and the
window class the desktop entry's StartupWMClass names, however the program
is started."""
import os
import re
import shutil

import pytest

import guide

PACKAGING = os.path.join(os.environ.get("SETTINGS_SOURCE_DIR", "."), "packaging")
ENTRY = os.path.join(PACKAGING, "org.example.TwinportSettings.desktop")
METAINFO = os.path.join(PACKAGING, "org.example.TwinportSettings.metainfo.xml")


def entry_key(key):
    with open(ENTRY, encoding="utf-8") as f:
        return re.search("^%s=(.*)$" % key, f.read(), re.M).group(1)


def test_icons(start_app):
    # A user's own instance name would win over the program's.
    app = start_app(RESOURCE_NAME=None)
    app.windows.wait_main()
    help_window = app.windows.wait_window(guide.INSTRUCTIONS)
    for window in (app.main, help_window):
        sizes = app.x.icon_sizes(window)
        for want in (16, 32, 48):
            assert (want, want) in sizes, "window %#x: no %d px icon in %s" % (window, want, sizes)


def test_entry_names_the_command():
    """The entry starts the command the AppStream data names, and expects
    windows of that name. The command is the first word of Exec; "%f"
    passes a file the desktop opens."""
    command = entry_key("Exec").split()[0]
    assert entry_key("StartupWMClass") == command
    with open(METAINFO, encoding="utf-8") as f:
        assert "<binary>%s</binary>" % command in f.read()


STARTS = ["build folder", "on PATH", "by a link", "with -display"]


@pytest.mark.parametrize("how", STARTS)
def test_window_class(session, start_app, settings_exe, tmp_path, how):
    """WM_CLASS holds the instance, then the class; desktops match either
    against StartupWMClass, so both carry its name."""
    command = entry_key("StartupWMClass")
    env = {"RESOURCE_NAME": None}
    if how == "build folder":
        argv = [settings_exe]
    elif how == "on PATH":
        (tmp_path / "bin").mkdir()
        shutil.copy(settings_exe, tmp_path / "bin" / command)
        argv = [command]
        env["PATH"] = "%s:%s" % (tmp_path / "bin", os.environ["PATH"])
    elif how == "by a link":
        link = tmp_path / "jumper-guide"
        link.symlink_to(os.path.realpath(settings_exe))
        argv = [str(link)]
    else:
        argv = [settings_exe, "-display", session.display_name]
        env["DISPLAY"] = None
    app = start_app(argv, **env)
    main = app.windows.wait_window(guide.MAIN)
    assert app.x.wm_class(main) == (command, command)
