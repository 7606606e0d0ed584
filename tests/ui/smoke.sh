#!/usr/bin/env bash
# The real program under Xvfb: started on two files it shows its main window
# (screenshot kept for a look), quits with Ctrl+Q and leaves its placement
# in the profile; a termination signal closes it the same way; a missing
# resource bundle shows the fixed box and ends with status 1.
#
# Usage: xvfb-run -a -s "-screen 0 1024x768x24" tests/ui/smoke.sh LORRIMAX [SCREENSHOT]
# Needs xdotool and ImageMagick's import.  Exits non-zero on any failure.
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

# 3. No bundle in the installation folder: the fixed box, then status 1.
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
