#!/usr/bin/env bash
# cmake --install into a scratch DESTDIR: the tree holds the executable, the
# bundle, the manual, the desktop file, the icons and the man page, and the
# installed program works from there, also after the whole tree has moved.
source "$(dirname "$0")/lib/common.sh"

BUILD=${LMX_BUILD_DIR:?the build folder}
PREFIX=${LMX_INSTALL_PREFIX:-/usr/local}
DEST=$WORK/dest
if ! DESTDIR=$DEST "${LMX_CMAKE:-cmake}" --install "$BUILD" >"$WORK/install.log" 2>&1; then
    fail "cmake --install: $(tail -n 5 "$WORK/install.log")"
    finish
fi
ROOT=$DEST$PREFIX
[ -d "$ROOT" ] || fail "nothing under DESTDIR$PREFIX: $(find "$DEST" -maxdepth 3)"

# The layout.
for program in lorrimax lorrimax-windows; do
    [ -x "$ROOT/bin/$program" ] || fail "bin/$program"
done
for file in share/lorrimax/lorrimax-resources.rcc share/lorrimax/manual/index.html \
    share/lorrimax/manual/support.html share/lorrimax/manual/feedback.html \
    share/applications/lorrimax.desktop share/icons/hicolor/scalable/apps/lorrimax.svg \
    share/man/man1/lorrimax.1; do
    [ -s "$ROOT/$file" ] || fail "missing or empty: $file"
done
# Each PNG of the icon theme has the size its folder says (the width and the
# height are the big-endian words at bytes 16 and 20 of a PNG).
for size in 16 22 24 32 48 64 128 256; do
    png=$ROOT/share/icons/hicolor/${size}x${size}/apps/lorrimax.png
    read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$png" 2>/dev/null)
    [ "${w:-}" = "$size" ] && [ "${h:-}" = "$size" ] || fail "$png: ${w:-?} x ${h:-?}"
done
# Every page the manual links to is installed with it.
for page in "$ROOT"/share/lorrimax/manual/*.html; do
    for target in $(grep -o 'href="[^":#]*"' "$page" | sed 's/^href="//; s/"$//'); do
        [ -f "$ROOT/share/lorrimax/manual/$target" ] ||
            fail "$(basename "$page") links to a missing $target"
    done
done
# The build tree's installation folder has the manual too (a link).
[ -f "$(dirname "$LMX")/manual/index.html" ] || fail "build tree: manual beside the executable"

# The desktop file.
DESKTOP=$ROOT/share/applications/lorrimax.desktop
for line in 'Exec=lorrimax %F' 'MimeType=text/plain;inode/directory;' \
    'Categories=Development;Utility;' 'Icon=lorrimax' 'Type=Application'; do
    grep -qxF "$line" "$DESKTOP" || fail "desktop file: $line"
done
if command -v desktop-file-validate >/dev/null; then
    # Hints pass (two main categories are meant); errors and warnings do not.
    desktop-file-validate "$DESKTOP" >"$WORK/validate" 2>&1 || fail "desktop-file-validate failed"
    grep -E ': (error|warning):' "$WORK/validate" && fail "desktop-file-validate: $(cat "$WORK/validate")"
fi

# The man page: well-formed, and it names every switch that --help lists.
MAN=$ROOT/share/man/man1/lorrimax.1
grep -q '@[A-Z_]*@' "$MAN" && fail "man page: a placeholder was not filled in"
if command -v groff >/dev/null; then
    groff -man -ww -z "$MAN" >"$WORK/groff" 2>&1
    [ -s "$WORK/groff" ] && fail "man page: $(head -n 5 "$WORK/groff")"
fi
for switch in $("$LMX" --help | grep -oE -- '--[a-z-]+' | sort -u); do
    grep -qF -- "${switch//-/\\-}" "$MAN" || fail "man page lacks $switch"
done
grep -qF "$("$LMX" --version | cut -d' ' -f2)" "$MAN" || fail "man page: the version"
for section in SYNOPSIS DESCRIPTION OPTIONS '"EXIT STATUS"' FILES ENVIRONMENT; do
    grep -q "^\.SH $section" "$MAN" || fail "man page: section $section"
done

# The installed program runs from the tree: its own bundle, nothing of the
# build's.
L=$DATA/report/left.c
R=$DATA/report/right.c
check_installed() {
    local bin=$1 where=$2
    "$bin" --version >"$WORK/stdout" 2>"$WORK/stderr" || fail "$where: --version failed"
    grep -Eq '^lorrimax [0-9]+\.[0-9]+' "$WORK/stdout" || fail "$where: --version prints the version"
    rm -f "$WORK/out.html"
    "$bin" --report=all -o "$WORK/out.html" "$L" "$R" 2>"$WORK/stderr"
    local code=$?
    [ $code -eq 1 ] || fail "$where: report exited $code: $(head -c 300 "$WORK/stderr")"
    tail -n 1 "$WORK/out.html" 2>/dev/null | grep -q '^</HTML>$' || fail "$where: a whole report"
}
check_installed "$ROOT/bin/lorrimax" "installed"
mv "$DEST" "$WORK/moved"
check_installed "$WORK/moved$PREFIX/bin/lorrimax" "moved"

# The windows start from the moved tree too: under a virtual display, the
# main window shows, and a termination signal closes it with status 0 (a
# missing bundle would have shown its box instead).
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
    cat >"$WORK/windows.sh" <<'WINDOWS'
"$1" "$2" "$3" >"$4" 2>&1 &
pid=$!
window=$(timeout 20 xdotool search --all --sync --onlyvisible --pid "$pid" --name '^Lorrimax' | head -1)
[ -n "$window" ] || { echo "no main window" >>"$4"; kill -9 "$pid"; exit 1; }
kill -TERM "$pid"
timeout 20 tail --pid="$pid" -f /dev/null || { kill -9 "$pid"; exit 1; }
wait "$pid"
WINDOWS
    QT_QPA_PLATFORM=xcb xvfb-run -a bash "$WORK/windows.sh" "$WORK/moved$PREFIX/bin/lorrimax" \
        "$L" "$R" "$WORK/windows.log" || fail "installed windows: $(head -c 300 "$WORK/windows.log")"
fi
# Without the tree's bundle the program says so: it was that bundle it used.
rm "$WORK/moved$PREFIX/share/lorrimax/lorrimax-resources.rcc"
"$WORK/moved$PREFIX/bin/lorrimax" --report=all -o "$WORK/out.html" "$L" "$R" 2>"$WORK/stderr"
[ $? -eq 2 ] || fail "no bundle: status 2"
grep -q "cannot load the resource bundle" "$WORK/stderr" || fail "no bundle: $(cat "$WORK/stderr")"

finish
