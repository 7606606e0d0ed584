#!/usr/bin/env bash
# The real program under Xvfb: started on two files it shows its main window
# (screenshot kept for a look), quits with Ctrl+Q and leaves its placement
# in the profile; a termination signal closes it the same way; a pair
# merged with the keys alone is saved with Ctrl+S, and quitting with an
# unsaved edit asks first; the comparison printed to a PDF file through the
# print dialog has its page (turned into a PNG for a look); a missing
# resource bundle shows the fixed box and ends with status 1.
#
# Usage: xvfb-run -a -s "-screen 0 1024x768x24" tests/ui/smoke.sh LORRIMAX [SCREENSHOT]
# Needs xdotool, ImageMagick's import and poppler's pdfinfo and pdftoppm.
# Exits non-zero on any failure.
set -uo pipefail

LMX=$(realpath "${1:?path to lorrimax}")
SHOT=${2:-$(dirname "$LMX")/smoke.png}
WORK=$(mktemp -d)
PID=
cleanup() {
    [ -n "$PID" ] && kill "$PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
FAILURES=0
fail() {
    echo "FAIL: $*" >&2
    FAILURES=$((FAILURES + 1))
}

export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 LC_ALL=C.UTF-8
export XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/data XDG_CONFIG_DIRS=$WORK/config-system
PROFILE=$XDG_CONFIG_HOME/Brenholt/Lorrimax.conf
printf 'one\ntwo\n' >"$WORK/left.txt"
printf 'one\n2\n' >"$WORK/right.txt"

# start ARGS...: runs lorrimax in the background and waits for its window.
start() {
    "$LMX" "$@" >"$WORK/stdout" 2>"$WORK/stderr" &
    PID=$!
    WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --pid "$PID" --name "$NAME" | head -1)
    [ -n "$WINDOW" ] || fail "no window named '$NAME' for: $*"
}
# stop CODE WHAT: waits for the program's end and checks its status.
stop() {
    local got=0
    timeout 20 tail --pid="$PID" -f /dev/null || fail "$2: still running"
    wait "$PID" || got=$?
    PID=
    [ "$got" -eq "$1" ] || fail "$2: exit status $got, expected $1: $(head -c 300 "$WORK/stderr")"
}
press() {
    xdotool windowfocus --sync "$WINDOW" 2>/dev/null
    xdotool key --clearmodifiers "$1"
}

# 1. Two files: the main window; Ctrl+Q quits with status 0.
NAME='^Lorrimax'
start "$WORK/left.txt" "$WORK/right.txt"
sleep 1
import -window root "$SHOT" || fail "no screenshot"
colours=$(convert "$SHOT" -format %k info: 2>/dev/null || echo 0)
[ "${colours:-0}" -gt 8 ] || fail "the screenshot looks empty ($colours colours)"
press ctrl+q
stop 0 "Ctrl+Q"
grep -Eq '^MainFrame="?[0-9]+,[0-9]+(,-?[0-9]+){8}"?$' "$PROFILE" ||
    fail "no placement with ten numbers in the profile: $(grep MainFrame "$PROFILE")"
grep -q '^ViewToolBar=true' "$PROFILE" || fail "the settings were not saved"

# 2. A termination signal posts the same close (nothing unsaved: it ends).
rm -f "$PROFILE"
start
kill -TERM "$PID"
stop 0 "SIGTERM"
grep -q '^MainFrame=' "$PROFILE" || fail "SIGTERM: the settings were not saved"

# 3. Merging by keyboard: the first difference copied into the left, the
# left's own last line deleted, saved: the left file is the right one.
# Then an unsaved edit: Ctrl+Q asks, and Yes saves it before the end.
printf 'one\ntwo\nthree\nfour\n' >"$WORK/merge-left.txt"
printf 'one\nTWO\nthree\n' >"$WORK/merge-right.txt"
NAME='^Lorrimax'
start "$WORK/merge-left.txt" "$WORK/merge-right.txt"
sleep 1
for key in ctrl+Home alt+Down alt+Left alt+Down alt+Delete ctrl+s; do
    press "$key"
    sleep 0.2
done
cmp -s "$WORK/merge-left.txt" "$WORK/merge-right.txt" ||
    fail "merged by keyboard: the left file is $(od -c "$WORK/merge-left.txt" | head -3)"
press alt+Insert
sleep 0.2
press ctrl+q
sleep 1
xdotool key --clearmodifiers alt+y # the question's Yes: save
stop 0 "Ctrl+Q after an edit"
[ "$(od -An -c "$WORK/merge-left.txt" | tr -s ' ')" = " o n e \n T W O \n t h r e e \n \n" ] ||
    fail "the edit saved on quitting: $(od -c "$WORK/merge-left.txt" | head -3)"

# 4. Printing: Ctrl+P, and Enter in the print dialog prints to its file
# printer (without a print server the only one), a PDF named after the
# window in the home folder; its first page becomes a PNG beside the
# screenshot.
PAGE=$(dirname "$SHOT")/smoke-print
rm -f "$PAGE-1.png"
mkdir -p "$WORK/home"
NAME='^Lorrimax'
HOME=$WORK/home start "$WORK/left.txt" "$WORK/right.txt"
sleep 1
press ctrl+p
DIALOG=$(timeout 20 xdotool search --sync --onlyvisible --pid "$PID" --name '^Print' | tail -1)
[ -n "$DIALOG" ] || fail "Ctrl+P: no print dialog"
# No window manager gives the dialog the focus: a click on its frame does.
xdotool mousemove --window "$DIALOG" 20 20 click 1
sleep 0.5
xdotool windowfocus "$DIALOG" 2>/dev/null
xdotool key --clearmodifiers Return
PDF="$WORK/home/left.txt - right.pdf"
for _ in $(seq 50); do
    [ -s "$PDF" ] && break
    sleep 0.2
done
press ctrl+q
stop 0 "Ctrl+Q after printing"
if [ -s "$PDF" ]; then
    pages=$(pdfinfo "$PDF" 2>/dev/null | sed -n 's/^Pages: *//p')
    [ "$pages" = 1 ] || fail "the printed PDF has ${pages:-no} pages, expected 1"
    pdftoppm -png -r 60 -f 1 -l 1 "$PDF" "$PAGE" || fail "the printed PDF does not render"
    colours=$(convert "$PAGE-1.png" -format %k info: 2>/dev/null || echo 0)
    [ "${colours:-0}" -gt 4 ] || fail "the printed page looks empty ($colours colours)"
else
    fail "no PDF printed: $(ls "$WORK/home")"
fi

# 5. No bundle in the installation folder: the fixed box, then status 1.
mkdir -p "$WORK/empty" "$(dirname "$PROFILE")"
printf '[General]\nInstallDir=%s\n' "$WORK/empty" >"$PROFILE"
NAME='.'
start
press Return
stop 1 "missing bundle"

if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES failure(s)" >&2
    exit 1
fi
echo "ok (screenshot: $SHOT)"
