#!/usr/bin/env bash
# Installs the built program into a scratch root and builds its Debian
# package, then checks that the program, its manual page, the desktop entry,
# the metainfo, every icon size, the copyright and the changelog are where a
# desktop and Debian look for them, and that the package declares the
# libraries and run-time plugins it needs. The desktop-file and AppStream
# validators, man and lintian run when they are installed.
# The README's install line is checked against the package CPack makes.
#   package_install.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
id=org.example.TwinportSettings
command=twinport-settings
doc=usr/share/doc/$command
manpage=usr/share/man/man1/$command.1.gz
scratch=$(mktemp -d "${TMPDIR:-/tmp}/package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
need_file() { [ -f "$1" ] || fail "missing ${1#"$2"}"; }

# Every file the program expects under PREFIX in ROOT.
check_tree() {
    local root=$1 size
    [ -x "$root/usr/bin/$command" ] && [ ! -L "$root/usr/bin/$command" ] ||
        fail "usr/bin/$command is not an executable"
    need_file "$root/$manpage" "$root"
    need_file "$root/$doc/copyright" "$root"
    need_file "$root/$doc/changelog.gz" "$root"
    need_file "$root/usr/share/applications/$id.desktop" "$root"
    need_file "$root/usr/share/metainfo/$id.metainfo.xml" "$root"
    need_file "$root/usr/share/mime/packages/$id.xml" "$root"
    need_file "$root/usr/share/icons/hicolor/scalable/apps/$id.svg" "$root"
    for size in 16 22 24 32 48 64 128 256; do
        local png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
        need_file "$png" "$root"
        [ -f "$png" ] && ! file "$png" | grep -q "PNG image data, $size x $size," &&
            fail "$png is not a $size x $size PNG"
    done
    # Nothing but the program and its desktop files: no test or tool.
    local extra
    extra=$(cd "$root" && find . -type f -o -type l | grep -v -e '^\./usr/bin/' \
        -e '^\./usr/share/applications/' -e '^\./usr/share/metainfo/' \
        -e '^\./usr/share/icons/hicolor/' -e '^\./usr/share/mime/packages/' -e "^\./$doc/" \
        -e "^\./$manpage\$")
    [ -z "$extra" ] || fail "unexpected files installed: $extra"
    # One command, under a name of its own: no generic "Settings".
    [ "$(ls "$root/usr/bin")" = "$command" ] ||
        fail "usr/bin holds $(ls "$root/usr/bin" | tr '\n' ' ')"
    # gzip -9n, as Debian wants: no name or time stamp, so compressing the
    # text again gives the very same bytes.
    local gz
    for gz in "$root/$manpage" "$root/$doc/changelog.gz"; do
        [ -f "$gz" ] && ! gzip -dc "$gz" | gzip -9n | cmp -s - "$gz" &&
            fail "${gz#"$root"} is not compressed with gzip -9n"
    done
}

# The manual page: the sections a reader looks for, the options --help
# lists, and no complaint from man when it renders it.
check_manpage() {
    local page=$1 text section
    text=$(zcat "$page" | MANWIDTH=80 man -l - 2>/dev/null) ||
        { fail "man cannot render ${page##*/}"; return; }
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES "SEE ALSO"; do
        grep -qx "$section" <<<"$text" || fail "the manual page has no $section section"
    done
    for word in "$command  *-  *jumper guide" "$command \[options\]" --help --version \
        QT_QPA_PLATFORM QT_SCALE_FACTOR XWayland "Clock Rate" "Communication Protocol" \
        "Output Termination" "Input Termination"; do
        grep -q -- "$word" <<<"$text" || fail "the manual page does not mention $word"
    done
    local warnings
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warns about the manual page: $warnings"
}

# 1. cmake --install into a scratch root.
DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log"; fail "cmake --install failed"; exit 1; }
check_tree "$scratch/root"
desktop="$scratch/root/usr/share/applications/$id.desktop"
metainfo="$scratch/root/usr/share/metainfo/$id.metainfo.xml"
# The entry, the AppStream data and the window class name the one command
# (the window class itself is checked on a running program by e2e_desktop).
grep -qx "Exec=$command %f" "$desktop" || fail "the desktop entry does not start $command"
# A file manager opens a saved configuration with the guide: the entry takes
# the type the installed shared-mime-info file gives the .twinport files.
mimefile="$scratch/root/usr/share/mime/packages/$id.xml"
mimetype=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$mimefile")
[ -n "$mimetype" ] || fail "no type in ${mimefile#"$scratch/root"}"
grep -qx "MimeType=$mimetype;" "$desktop" || fail "the desktop entry's MimeType is not $mimetype"
if command -v update-mime-database >/dev/null; then
    cp -r "$scratch/root/usr/share/mime" "$scratch/mime"
    update-mime-database "$scratch/mime" || fail "update-mime-database"
    grep -q "^$mimetype:\*\.twinport\$" "$scratch/mime/globs" ||
        fail "the mime database gives .twinport no type: $(cat "$scratch/mime/globs")"
else
    echo "update-mime-database not installed: skipped"
fi
grep -qx "StartupWMClass=$command" "$desktop" || fail "the desktop entry's StartupWMClass"
grep -q "<binary>$command</binary>" "$metainfo" || fail "the metainfo's <binary>"
# MIT in SPDX terms is Expat in Debian's.
grep -q "<project_license>MIT</project_license>" "$metainfo" || fail "the metainfo's licence"
grep -qx "License: Expat" "$scratch/root/$doc/copyright" || fail "the copyright file's licence"
if command -v man >/dev/null; then
    check_manpage "$scratch/root/$manpage"
else
    echo "man not installed: manual page not rendered"
fi
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate"
else
    echo "desktop-file-validate not installed: skipped"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" ||
        fail "appstreamcli validate"
else
    echo "appstreamcli not installed: skipped"
fi

# 2. The Debian package, unpacked into a second root.
if command -v dpkg-shlibdeps >/dev/null && command -v dpkg-deb >/dev/null; then
    (cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/deb") \
        >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; fail "cpack failed"; exit 1; }
    deb=$(find "$scratch/deb" -maxdepth 1 -name '*.deb' | head -n1)
    [ -n "$deb" ] || { fail "cpack made no .deb"; exit 1; }
    dpkg-deb -x "$deb" "$scratch/debroot" || fail "dpkg-deb -x"
    check_tree "$scratch/debroot"
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    for dep in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo libc6 qt6-qpa-plugins \
        fonts-liberation fonts-dejavu-core; do
        grep -q "\b$dep\b" <<<"$depends" || fail "the package does not depend on $dep"
    done
    # Each font package is needed for its own families: neither stands in
    # for the other, so neither may be offered as an alternative.
    for font in fonts-liberation fonts-dejavu-core; do
        tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ *$//' | grep -qx "$font" ||
            fail "the package does not depend on $font by itself"
    done
    [ "$(dpkg-deb -f "$deb" Package)" = "$command" ] || fail "package name"
    # The README installs the package from the source folder, where its
    # commands leave it in build-package/ under the name CPack gives it.
    readme_deb=$(sed -n 's|^sudo apt install \./\(build-package/[^ ]*\.deb\).*|\1|p' \
        "$source_dir/README.md")
    # shellcheck disable=SC2053 # the README's name is a pattern
    [[ -n $readme_deb && build-package/${deb##*/} == $readme_deb ]] ||
        fail "the README installs '$readme_deb', CPack makes build-package/${deb##*/}"
    grep -q '^(cd build-package && cpack -G DEB) ' "$source_dir/README.md" ||
        fail "the README does not make the package in build-package/"
    # Only what the program uses as installed is pulled in with it: Qt's
    # Wayland platform (QML and Qt Quick with it) is suggested, for a
    # Wayland session without XWayland, not recommended.
    recommends=$(dpkg-deb -f "$deb" Recommends)
    [ -z "$recommends" ] || fail "the package recommends $recommends"
    [ "$(dpkg-deb -f "$deb" Suggests)" = "qt6-wayland" ] ||
        fail "the package suggests '$(dpkg-deb -f "$deb" Suggests)', not qt6-wayland"
    # Checked as a Debian maintainer would: errors and warnings fail, and so
    # do the informational notes on hardening (Debian's build flags:
    # fortified calls, bind now); other informational and pedantic notes
    # do not.
    if command -v lintian >/dev/null; then
        lintian --fail-on error,warning --display-info "$deb" >"$scratch/lintian.log" 2>&1 ||
            fail "lintian reports errors or warnings"
        cat "$scratch/lintian.log"
        ! grep -q ' hardening-' "$scratch/lintian.log" ||
            fail "lintian notes hardening flags missing: $(grep ' hardening-' "$scratch/lintian.log")"
    else
        echo "lintian not installed: skipped"
    fi
    # Every dependency can be met from this system's archive and packages.
    if command -v apt-get >/dev/null; then
        apt-get install -s -q "$deb" >"$scratch/apt.log" 2>&1 ||
            { cat "$scratch/apt.log"; fail "apt-get cannot install the package"; }
    fi
else
    echo "dpkg-dev not installed: package not built"
fi

((failures == 0)) || { echo "$failures failure(s)" >&2; exit 1; }
echo "package and installation checks passed"
