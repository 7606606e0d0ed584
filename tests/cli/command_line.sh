#!/usr/bin/env bash
# The switches and usage errors of the command line.
source "$(dirname "$0")/lib/common.sh"

expect_run 0 "" --help
grep -q -- "--report=all|differences|context" "$WORK/stdout" || fail "--help lists --report"
expect_run 0 "" --version
grep -Eq '^lorrimax [0-9]+\.[0-9]+' "$WORK/stdout" || fail "--version prints the version"
expect_run 0 "" -h
# A text that cannot be written is trouble, not success.
if [ -w /dev/full ]; then
    for mode in --help --version; do
        "$LMX" $mode >/dev/full 2>"$WORK/stderr"
        [ $? -eq 2 ] || fail "$mode to a full disc: status 2"
        grep -q "^lorrimax: cannot write to standard output" "$WORK/stderr" ||
            fail "$mode to a full disc: message"
    done
fi

# Usage errors: a one-line reason, then the usage, all on stderr, status 2.
while IFS='|' read -r pattern args; do
    # shellcheck disable=SC2086
    expect_run 2 "$pattern" $args
    grep -q "^Usage: lorrimax" "$WORK/stderr" || fail "usage after: $args"
    [ -s "$WORK/stdout" ] && fail "nothing on stdout for: $args"
done <<'CASES'
^lorrimax: unknown option '--frobnicate'$|--frobnicate --help
^lorrimax: unknown option '-x'$|-x --report=all -o o a b
^lorrimax: unknown option '--frobnicate'$|--folder-report --frobnicate -o o a b
^lorrimax: option '--output' needs a value$|--report=all a b --output
^lorrimax: invalid value 'some' for --report$|--report=some --output o a b
^lorrimax: --report needs two files$|--report=all --output o a
^lorrimax: --report needs two files$|--report=all --output o a b c
^lorrimax: --report needs --output FILE$|--report=context a b
^lorrimax: invalid value '17' for --tab-stop$|--report=all -o o --tab-stop=17 a b
^lorrimax: invalid value '0' for --tab-stop$|--report=all -o o --tab-stop 0 a b
^lorrimax: invalid value '3' for --ignore-blanks$|--report=all -o o --ignore-blanks=3 a b
^lorrimax: invalid value 'pages' for --line-numbers$|--report=all -o o --line-numbers=pages a b
^lorrimax: invalid value 'maybe' for --ignore-case$|--report=all -o o --ignore-case=maybe a b
^lorrimax: option '--help' takes no value$|--help=yes
^lorrimax: only one of --help, --version, --report and --folder-report may be given$|--help --version
^lorrimax: option '--content' is for --folder-report, not --report$|--report=all -o o --content=full a b
^lorrimax: option '-r' is for --folder-report, not --report$|-r --report=all -o o a b
^lorrimax: option '--tab-stop' is for --report, not --folder-report$|--folder-report --tab-stop=4 -o o a b
^lorrimax: option '--show-white-space' is for --report, not --folder-report$|--show-white-space --folder-report -o o a b
CASES

# An argument quoted in a usage error shows its control characters as
# escapes: the reason stays one line and sends no terminal controls.
expect_run 2 "^lorrimax: unknown option '--a\\\\nb\\\\x1b\\[2J'\$" "--a
b"$'\e[2J' --report=all -o o x y
expect_run 2 "^lorrimax: invalid value 'a\\\\tb' for --report\$" --report=$'a\tb' -o o x y

# A line without a mode switch is the windows': unknown switches and the
# settings switches are theirs to report, never a usage error.  Without a
# display the windows name the headless modes in one line instead of
# letting Qt abort.
for args in "" "--frobnicate" "-x a b" "--tab-stop=4 srv=host a b" "-o --help a b"; do
    # shellcheck disable=SC2086
    expect_run 2 "^lorrimax: no display .*--report or --folder-report" $args
    grep -q "^Usage: lorrimax" "$WORK/stderr" && fail "no usage for the windows' line: $args"
    [ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "one line without a display: $args"
done

# A display that no server answers: Qt would abort with a core dump while
# the application is made; the windows end with the same status and a line
# that names the headless modes.
DISPLAY=:4711 expect_run 2 "^lorrimax: cannot open the display .*--report or --folder-report" a b
grep -q "core dumped" "$WORK/stderr" && fail "no core dump for a display that does not answer"

finish
