#!/usr/bin/env bash
# A broken diff program in the place of diff: its answer is trouble (2),
# never shown as a comparison.
source "$(dirname "$0")/lib/common.sh"

printf 'a\nb\n' >"$WORK/left.txt"
printf 'a\nc\n' >"$WORK/right.txt"
OUT=$WORK/out.html
export PATH=$DATA/broken-diff:$PATH

# The stand-in is the diff that runs: answering as diff would, it gives a
# comparison.
LMX_BROKEN_DIFF=honest expect_run 1 "" --report=all -o "$OUT" "$WORK/left.txt" "$WORK/right.txt"
grep -q '<B>1 ' "$OUT" || fail "honest stand-in: one difference"

for broken in beyond-left-end beyond-right-end header-without-lines hunks-with-status-0 \
    status-1-without-hunks; do
    echo "old report" >"$OUT"
    LMX_BROKEN_DIFF=$broken expect_run 2 "^lorrimax: the diff program failed" \
        --report=all -o "$OUT" "$WORK/left.txt" "$WORK/right.txt"
    [ "$(cat "$OUT")" = "old report" ] || fail "$broken: the old report is kept"
    [ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "$broken: one line on stderr"
    # --verbose names what was wrong.
    LMX_BROKEN_DIFF=$broken expect_run 2 "WARNING! diff.exe failed" \
        --verbose --report=all -o "$OUT" "$WORK/left.txt" "$WORK/right.txt"
done

finish
