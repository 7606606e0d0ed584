#!/usr/bin/env bash
# Names quoted in the headless modes' messages: one line whatever the name
# holds, control characters as escapes, a long name cut around "…".
source "$(dirname "$0")/lib/common.sh"

printf 'a\n' >"$WORK/a.txt"
OUT=$WORK/out.html
ESC=$'\e'

# expect_one_line WHAT: stderr is one line of at most a thousand bytes,
# without a raw escape.
expect_one_line() {
    [ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "$1: one line on stderr: $(head -c 300 "$WORK/stderr")"
    [ "$(wc -c <"$WORK/stderr")" -le 1000 ] || fail "$1: a short line ($(wc -c <"$WORK/stderr") bytes)"
    grep -q "$ESC" "$WORK/stderr" && fail "$1: a raw escape on stderr"
}

long=$WORK/$(head -c 100000 /dev/zero | tr '\0' d)/missing.txt
expect_run 2 "^lorrimax: cannot read the left file '$WORK/d+…d+/missing.txt': File name too long$" \
    --report=all -o "$OUT" "$long" "$WORK/a.txt"
expect_one_line "a 100 KB path"
expect_run 2 "^lorrimax: cannot read the left folder '$WORK/d+…d+/missing.txt' \(" \
    --folder-report -o "$OUT" "$long" "$WORK"
expect_one_line "a 100 KB folder path"
expect_run 2 "^lorrimax: unknown option '--x+…x+'$" "--$(head -c 100000 /dev/zero | tr '\0' x)" \
    --report=all -o "$OUT" "$WORK/a.txt" "$WORK/a.txt"
[ "$(head -n 1 "$WORK/stderr" | wc -c)" -le 1000 ] || fail "a 100 KB option: a short line"

hostile=$WORK/$'bad\nname\e[2J.txt'
expect_run 2 "^lorrimax: cannot read the right file '$WORK/bad\\\\nname\\\\x1b\\[2J.txt': No such" \
    --report=all -o "$OUT" "$WORK/a.txt" "$hostile"
expect_one_line "a missing file named with a line feed and an escape"
expect_run 2 "^lorrimax: cannot write the report '$WORK/no/bad\\\\nname\\\\x1b\\[2J.txt': " \
    --report=all -o "$WORK/no/"$'bad\nname\e[2J.txt' "$WORK/a.txt" "$WORK/a.txt"
expect_one_line "a report named with a line feed and an escape"

# The warning reports of --verbose are one line each and send no controls
# either: a relative InstallDir named with an escape sequence.
mkdir -p "$WORK/config-system/Brenholt"
printf '[General]\nInstallDir=rel\033[2Jbin\n' >"$WORK/config-system/Brenholt/Lorrimax.conf"
expect_run 0 "InstallDir 'rel\\\\x1b\\[2Jbin' is not an absolute folder" \
    --verbose --report=all -o "$OUT" "$WORK/a.txt" "$WORK/a.txt"
grep -q "$ESC" "$WORK/stderr" && fail "--verbose: a raw escape on stderr"

finish
