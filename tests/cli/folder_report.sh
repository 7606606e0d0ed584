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

# Names that are not UTF-8, the compared folders' own included, name their
# very entries: "x\xe9" and "x\xe8" differ only in such a byte and are two
# one-sided rows; the recursive table of "d\xe9" lists that very folder.
NL=$WORK/$'left\xff' NR=$WORK/$'right\xfe'
mkdir -p "$NL/"$'d\xe9' "$NR/"$'d\xe9'
printf 'a\n' >"$NL/"$'d\xe9/f\xe9'
printf 'b\n' >"$NR/"$'d\xe9/f\xe9'
printf 'a\n' >"$NL/"$'x\xe9'
printf 'a\n' >"$NR/"$'x\xe8'
printf 'same\n' >"$NL/"$'y\xe9'
printf 'same\n' >"$NR/"$'y\xe9'
touch -d '2020-01-01 00:00:00' "$NL"/* "$NR"/* "$NL/"$'d\xe9'/* "$NR/"$'d\xe9'/*
expect_run 1 "" --folder-report --recursive --content=quick -o "$WORK/"$'folders\xff.html' "$NL" "$NR"
PAGE=$WORK/$'folders\xff.html'
iconv -f UTF-8 -t UTF-8 "$PAGE" >/dev/null || fail "a page on such names is valid UTF-8"
FFFD=$'\xef\xbf\xbd'
grep -q "<B>d$FFFD</B>" "$PAGE" || fail "the subfolder that is not UTF-8 has its table"
[ "$(grep -c ">x$FFFD<" "$PAGE")" -eq 2 ] || fail "names that differ in such bytes are not paired"
grep -q ">f$FFFD <SMALL>" "$PAGE" || fail "the file below differs"
grep -q "<A HREF=\"file://$WORK/left%FF\">" "$PAGE" || fail "the link carries the folder's bytes"
grep -q "<TITLE>$WORK/left$FFFD, $WORK/right$FFFD</TITLE>" "$PAGE" || fail "the head shows U+FFFD"
expect_run 0 "" --folder-report -o "$OUT" "$NL/"$'d\xe9' "$NL/"$'d\xe9'

# A file that differs 25 levels down, its path longer than PATH_MAX.
D=$WORK/deep N=$(printf 'n%.0s' $(seq 200))
mkdir -p "$D/l" "$D/r"
for side in l r; do
    (cd "$D/$side" && for _ in $(seq 25); do mkdir "$N" && cd "$N"; done && printf '%s\n' "$side" >f &&
        touch -d '2020-01-01 00:00:00' f)
done
expect_run 1 "" --folder-report --recursive --content=quick -o "$OUT" "$D/l" "$D/r"
grep -q ">f <SMALL>(different contents)</SMALL>" "$OUT" || fail "deep tree: the file at the bottom differs"

# Contents that cannot be read are never the same.  The superuser reads
# everything: as root the run drops to user 65534.
U=$WORK/unreadable
mkdir -p "$U/l" "$U/r" "$U/out"
printf 'a\n' >"$U/l/locked"
printf 'b\n' >"$U/r/locked"
chmod 000 "$U/r/locked"
ln -s one "$U/l/dangling"
ln -s two "$U/r/dangling"
printf 'x\n' >"$U/l/file-and-link"
ln -s nowhere "$U/r/file-and-link"
touch -h -d '2020-01-01 00:00:00' "$U"/l/* "$U"/r/*
chmod 777 "$U/out"
AS_OTHER=()
if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$WORK"
    AS_OTHER=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
if [ ${#AS_OTHER[@]} -gt 0 ] && ! "${AS_OTHER[@]}" "$LMX" --version >/dev/null 2>&1; then
    echo "skip: unreadable contents: cannot run lorrimax as user 65534 (setpriv missing, or the build is not readable by that user)"
else
    for content in quick full; do
        "${AS_OTHER[@]}" "$LMX" --folder-report --content=$content -o "$U/out/report.html" "$U/l" "$U/r" 2>"$WORK/stderr"
        code=$?
        [ "$code" -eq 1 ] || fail "unreadable contents, --content=$content: exit $code, expected 1: $(head -c 300 "$WORK/stderr")"
        count=$(grep -o "(could not be read)" "$U/out/report.html" | wc -l)
        [ "$count" -eq 4 ] || fail "unreadable contents, --content=$content: $count notes, expected 4 (one per side that cannot be read)"
    done
fi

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
