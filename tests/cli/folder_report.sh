#!/usr/bin/env bash
# The headless folder report: exit codes, rows, notes and the recursive tables.
source "$(dirname "$0")/lib/common.sh"

L=$WORK/left R=$WORK/right OUT=$WORK/report.html
mkdir -p "$L/sub/deep" "$R/sub/deep"
printf 'same\n' >"$L/same.txt"
printf 'same\n' >"$R/same.txt"
printf 'a\n' >"$L/sub/deep/f"
printf 'b\n' >"$R/sub/deep/f"
touch -d '2020-01-01 00:00:00' "$L/same.txt" "$R/same.txt" "$L/sub/deep/f" "$R/sub/deep/f"
touch -d '2020-01-01 00:00:00' "$L/sub/deep" "$R/sub/deep" "$L/sub" "$R/sub"

expect_run 0 "" --folder-report -o "$OUT" "$L" "$R"
grep -q "same.txt" "$OUT" || fail "identical folders: the pair is listed"

expect_run 1 "" --folder-report --content=quick -o "$OUT" "$L" "$R"
grep -q "sub/" "$OUT" || fail "the differing subfolder is listed"
grep -q "<B>sub/deep</B>" "$OUT" && fail "without --recursive no subfolder table"

expect_run 1 "" --folder-report --recursive --content=quick -o "$OUT" "$L" "$R"
grep -q "<B>sub</B>" "$OUT" || fail "--recursive: a table for sub"
grep -q "<B>sub/deep</B>" "$OUT" || fail "--recursive: a table for sub/deep"

printf 'x\n' >"$L/<only>.txt"
expect_run 1 "" --folder-report -o "$OUT" "$L" "$R"
grep -q "&lt;only&gt;.txt" "$OUT" || fail "names are escaped"
grep -q "<only>" "$OUT" && fail "no raw name in the page"

expect_run 2 "cannot read the right folder" --folder-report -o "$OUT" "$L" "$WORK/none"
expect_run 2 "^lorrimax: --folder-report needs two folders$" --folder-report -o "$OUT" "$L"
expect_run 2 "^lorrimax: --folder-report needs --output FILE$" --folder-report "$L" "$R"
expect_run 2 "^lorrimax: invalid value 'some' for --content$" --folder-report --content=some -o "$OUT" "$L" "$R"
mkdir -p "$WORK/empty-path"
PATH=$WORK/empty-path "$LMX" --folder-report --content=full -o "$OUT" "$L" "$R" 2>"$WORK/stderr"
[ $? -eq 2 ] || fail "--content=full without a diff program: status 2"
grep -q "^lorrimax: cannot find the diff program" "$WORK/stderr" || fail "no diff program: message"
PATH=$WORK/empty-path "$LMX" --folder-report --content=quick -o "$OUT" "$L" "$R" 2>/dev/null
[ $? -eq 1 ] || fail "--content=quick needs no diff program"

finish
