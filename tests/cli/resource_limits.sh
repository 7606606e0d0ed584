#!/usr/bin/env bash
# A headless run that cannot have a thread or memory ends through the fatal
# report with status 2 (trouble), as diff would, and leaves the report alone.
source "$(dirname "$0")/lib/common.sh"

printf 'a\nb\n' >"$WORK/left.txt"
printf 'a\nc\n' >"$WORK/right.txt"
OUT=$WORK/out.html

# expect_fatal WHAT ULIMIT-ARGS LEFT: the run under the limits ends with 2
# and the fatal report.
expect_fatal() {
    local what=$1 limits=$2 left=$3
    echo "old report" >"$OUT"
    # shellcheck disable=SC2086
    (ulimit $limits && exec "$LMX" --report=all -o "$OUT" "$left" "$WORK/right.txt") \
        2>"$WORK/stderr"
    local status=$?
    [ $status -eq 2 ] || fail "$what: status $status, expected 2: $(head -c 300 "$WORK/stderr")"
    grep -q "FATAL ERROR! " "$WORK/stderr" || fail "$what: the fatal report: $(head -c 300 "$WORK/stderr")"
    [ "$(cat "$OUT")" = "old report" ] || fail "$what: the old report is kept"
}

# A thread's stack is as large as the stack limit says: with a limit larger
# than the address space left, no thread can start.
expect_fatal "no thread" "-v 2000000 -s 4000000" "$WORK/left.txt"
# A sparse left file larger than the address space left: its buffer cannot
# be had.
truncate -s 700M "$WORK/large.txt"
expect_fatal "no memory" "-v 500000" "$WORK/large.txt"

finish
