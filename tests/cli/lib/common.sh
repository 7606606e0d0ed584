# Shared by the command-line tests: sourced, not run.
# Usage of a test: bash tests/cli/NAME.sh <path-to-lorrimax> <tests/data>
set -uo pipefail

LMX=$(realpath "${1:?path to lorrimax}")
DATA=$(realpath "${2:?path to tests/data}")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
FAILURES=0

# Every headless mode must run without a display (and no Qt platform is
# forced, so that the windows find none either).
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
# The user's real settings are never read or written by a test.
export XDG_CONFIG_HOME=$WORK/config
export XDG_CONFIG_DIRS=$WORK/config-system

fail() {
    echo "FAIL: $*" >&2
    FAILURES=$((FAILURES + 1))
}

# expect_run CODE STDERR-REGEX ARGS...: runs lorrimax and checks its exit
# status and that standard error matches (an empty regex: stderr is empty).
expect_run() {
    local code=$1 pattern=$2
    shift 2
    "$LMX" "$@" >"$WORK/stdout" 2>"$WORK/stderr"
    local got=$?
    [ "$got" -eq "$code" ] || fail "lorrimax $* exited $got, expected $code: $(head -c 300 "$WORK/stderr")"
    if [ -z "$pattern" ]; then
        [ -s "$WORK/stderr" ] && fail "lorrimax $* wrote to stderr: $(head -c 300 "$WORK/stderr")"
    elif ! grep -Eq -- "$pattern" "$WORK/stderr"; then
        fail "lorrimax $*: stderr does not match '$pattern': $(head -c 300 "$WORK/stderr")"
    fi
}

finish() {
    if [ "$FAILURES" -ne 0 ]; then
        echo "$FAILURES failure(s)" >&2
        exit 1
    fi
    echo "ok"
}
