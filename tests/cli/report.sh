#!/usr/bin/env bash
# The headless report mode: exit codes, layouts, per-run settings, trouble.
source "$(dirname "$0")/lib/common.sh"

L=$DATA/report/left.c
R=$DATA/report/right.c
OUT=$WORK/out.html
rows() { grep -c '^<TR><TD VALIGN' "$1"; }
chunks() { grep -c '^<TR><TD><TABLE' "$1"; }

# Differing files: 1, and every layout is a whole page.
for layout in all differences context; do
    expect_run 1 "" --report=$layout --output "$OUT" "$L" "$R"
    tail -n 1 "$OUT" | grep -q '^</HTML>$' || fail "$layout: page ends"
    grep -q 'charset=UTF-8' "$OUT" || fail "$layout: charset"
    grep -q '<B>6 ' "$OUT" || fail "$layout: six differences in the caption"
    cp "$OUT" "$WORK/$layout.html"
done
[ "$(rows "$WORK/all.html")" -eq 25 ] || fail "layout all: one row per row ($(rows "$WORK/all.html"))"
[ "$(chunks "$WORK/all.html")" -eq 0 ] || fail "layout all: no chunk heads"
[ "$(chunks "$WORK/differences.html")" -eq 6 ] || fail "differences: one chunk per block"
[ "$(rows "$WORK/differences.html")" -eq 7 ] || fail "differences: only the changed rows"
ctx=$(chunks "$WORK/context.html")
[ "$ctx" -ge 1 ] && [ "$ctx" -le 6 ] || fail "context: chunks ($ctx)"
# The files' links are file:// URLs of the absolute paths.
grep -q "<A HREF=\"file://$(cd "$DATA/report" && pwd)/left.c\">" "$WORK/all.html" ||
    fail "link to the left file"
# The Windows-1252 line arrives as UTF-8, and the page is valid UTF-8.
grep -q 'legacy café line' "$WORK/all.html" || fail "Windows-1252 line decoded"
iconv -f UTF-8 -t UTF-8 "$WORK/all.html" >/dev/null || fail "page is valid UTF-8"

# Identical files: 0, and the difference layouts hold no rows.
expect_run 0 "" --report=differences -o "$OUT" "$L" "$L"
[ "$(rows "$OUT")" -eq 0 ] || fail "identical: no rows"

# Per-run settings.
printf 'Hello\tworld\n' >"$WORK/a.txt"
printf 'hello\tworld\n' >"$WORK/b.txt"
expect_run 0 "" --report=all -o "$OUT" --ignore-case "$WORK/a.txt" "$WORK/b.txt"
expect_run 1 "" --report=all -o "$OUT" --ignore-case=0 "$WORK/a.txt" "$WORK/b.txt"
grep -q 'Hello&nbsp; &nbsp;world' "$OUT" || fail "tab stop 4 by default"
expect_run 1 "" --report=all -o "$OUT" --tab-stop=8 --show-white-space --line-numbers=lines \
    "$WORK/a.txt" "$WORK/b.txt"
grep -q '<CODE>1&nbsp;Hello»&nbsp; world¶' "$OUT" || fail "tab stop 8, marks, numbers"

# A changed row never shows two equal cells.  Two 2,001-byte lines that
# differ at byte 1,501: each cell shows the difference and ends in the cut
# mark, as the line goes on.  CR LF against LF with white space shown: the
# CR has its mark.
cells() { grep -a '^<TR><TD VALIGN' "$1" | sed -n "${2}p" | grep -ao '<CODE>[^<]*</CODE>'; }
xs=$(head -c 1500 /dev/zero | tr '\0' x)
tail500=$(head -c 500 /dev/zero | tr '\0' x)
printf '%sa%s\n' "$xs" "$tail500" >"$WORK/long-left.txt"
printf '%sb%s\n' "$xs" "$tail500" >"$WORK/long-right.txt"
expect_run 1 "" --report=all -o "$OUT" --line-numbers=none "$WORK/long-left.txt" "$WORK/long-right.txt"
[ "$(cells "$OUT" 1 | sort -u | wc -l)" -eq 2 ] || fail "long changed line: the cells differ"
[ "$(cells "$OUT" 1 | grep -c "^<CODE>${xs}[ab]x*…</CODE>$")" -eq 2 ] ||
    fail "long changed line: the difference and the cut mark in each cell"
printf 'one\r\ntwo\r\n' >"$WORK/crlf.txt"
printf 'one\ntwo\n' >"$WORK/lf.txt"
expect_run 1 "" --report=all -o "$OUT" --show-white-space --line-numbers=none \
    "$WORK/crlf.txt" "$WORK/lf.txt"
[ "$(cells "$OUT" 1 | tr '\n' ' ')" = "<CODE>one␍¶</CODE> <CODE>one¶</CODE> " ] ||
    fail "CR LF against LF: the CR is marked: $(cells "$OUT" 1 | tr '\n' ' ')"
expect_run 1 "" --report=all -o "$OUT" --line-numbers=none "$WORK/crlf.txt" "$WORK/lf.txt"
[ "$(cells "$OUT" 2 | tr '\n' ' ')" = "<CODE>two&nbsp;</CODE> <CODE>two&nbsp;</CODE> " ] ||
    fail "CR LF against LF, white space not shown: no mark"

# A path that begins with "-" is given after "--".
cp "$WORK/a.txt" "$WORK/-dash.txt"
pushd "$WORK" >/dev/null
expect_run 0 "" --report=all -o out2.html -- -dash.txt a.txt
popd >/dev/null
[ -s "$WORK/out2.html" ] || fail "report beside the current folder"

# Trouble: 2 with one line naming it; an existing report stays as it was.
echo "old report" >"$OUT"
expect_run 2 "^lorrimax: cannot read the left file '.*/missing.txt'" \
    --report=all -o "$OUT" "$WORK/missing.txt" "$R"
expect_run 2 "^lorrimax: cannot read the right file '$WORK'" --report=all -o "$OUT" "$L" "$WORK"
expect_run 2 "^lorrimax: cannot write the report '$WORK/no/such/folder.html': No such file" \
    --report=all -o "$WORK/no/such/folder.html" "$L" "$R"
expect_run 2 "^lorrimax: cannot write the report '$WORK': Is a directory" \
    --report=all -o "$WORK" "$L" "$R"
# A name that is not UTF-8 names its very file: "bad\xff.txt" is a's copy,
# its look-alike "bad\xef\xbf\xbd.txt" (U+FFFD) is b's.  The page shows the
# name with U+FFFD, escaped, and links to its exact bytes.
cp "$WORK/a.txt" "$WORK/"$'bad\xff.txt'
cp "$WORK/b.txt" "$WORK/"$'bad\xef\xbf\xbd.txt'
cp "$WORK/a.txt" "$WORK/"$'<b\xe9>.txt'
expect_run 0 "" --report=all -o "$WORK/"$'new\xff.html' "$WORK/"$'bad\xff.txt' "$WORK/a.txt"
expect_run 1 "" --report=all -o "$WORK/alike.html" "$WORK/"$'bad\xef\xbf\xbd.txt' "$WORK/a.txt"
expect_run 1 "" --report=all -o "$WORK/"$'new\xff.html' "$WORK/"$'<b\xe9>.txt' "$WORK/b.txt"
[ -s "$WORK/"$'new\xff.html' ] || fail "the report is written under its own name"
ls "$WORK"/new*.html | LC_ALL=C grep -q $'new\xef\xbf\xbd' && fail "no report under a look-alike name"
PAGE=$WORK/$'new\xff.html'
iconv -f UTF-8 -t UTF-8 "$PAGE" >/dev/null || fail "a page on such a name is valid UTF-8"
grep -q "<TITLE>$WORK/&lt;b"$'\xef\xbf\xbd'"&gt;.txt, $WORK/b.txt</TITLE>" "$PAGE" ||
    fail "the name is shown with U+FFFD and escaped"
grep -q "<A HREF=\"file://$WORK/%3Cb%E9%3E.txt\">" "$PAGE" || fail "the link carries the exact bytes"
# Trouble names such a path as it shows, and control characters as escapes.
expect_run 2 "^lorrimax: cannot read the left file '$WORK/gone"$'\xef\xbf\xbd'"\\\\nx.txt'" \
    --report=all -o "$WORK/gone.html" "$WORK/"$'gone\xff\nx.txt' "$WORK/a.txt"
[ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "a line break in a name stays in one line"
# The cause of a file that cannot be compared, found before diff runs: the
# system's reason, or the size limit (a sparse file of 2.2 GB costs nothing).
truncate -s 2200000000 "$WORK/huge.txt"
expect_run 2 "^lorrimax: cannot read the left file '$WORK/huge.txt': larger than 2 GiB$" \
    --report=all -o "$OUT" "$WORK/huge.txt" "$R"
expect_run 2 "^lorrimax: cannot read the right file '$WORK/missing.txt': No such file or directory$" \
    --report=all -o "$OUT" "$L" "$WORK/missing.txt"
cp "$L" "$WORK/locked.c"
chmod 0 "$WORK/locked.c"
chmod 711 "$WORK"
if [ "$(id -u)" -eq 0 ]; then
    # Root reads every file: the run is made as nobody.
    as_other=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
    as_other=()
fi
"${as_other[@]}" "$LMX" --report=all -o "$WORK/never.html" "$WORK/locked.c" "$R" 2>"$WORK/stderr"
[ $? -eq 2 ] || fail "unreadable left file: status 2"
grep -q "^lorrimax: cannot read the left file '$WORK/locked.c': Permission denied$" \
    "$WORK/stderr" || fail "unreadable left file: $(head -c 300 "$WORK/stderr")"
chmod 700 "$WORK"
# A /proc file reports no size; it is read to its end all the same.
cp /proc/version "$WORK/version.txt"
expect_run 0 "" --report=all -o "$WORK/proc.html" /proc/version "$WORK/version.txt"
grep -qF "$(head -c 20 /proc/version)" "$WORK/proc.html" || fail "/proc/version's text in the report"

# diff -d has a time budget: past it diff -H answers, and --verbose says the
# differences may not be minimal.  The stand-in sleeps when asked for -d.
mkdir -p "$WORK/slow-minimal"
cat >"$WORK/slow-minimal/diff" <<SCRIPT
#!/bin/sh
case " \$* " in *" -d "*) exec sleep 3600 ;; esac
exec "$(command -v diff)" "\$@"
SCRIPT
chmod +x "$WORK/slow-minimal/diff"
PATH=$WORK/slow-minimal:$PATH expect_run 1 "^lorrimax: the differences may not be minimal" \
    --verbose --report=all -o "$WORK/slow.html" "$WORK/a.txt" "$WORK/b.txt"
grep -q '<B>1 ' "$WORK/slow.html" || fail "slow -d: the answer of -H"

mkdir -p "$WORK/empty-path"
PATH=$WORK/empty-path "$LMX" --report=all -o "$OUT" "$L" "$R" 2>"$WORK/stderr"
[ $? -eq 2 ] || fail "no diff program: status 2"
grep -q "^lorrimax: cannot find the diff program" "$WORK/stderr" || fail "no diff program: message"
[ "$(cat "$OUT")" = "old report" ] || fail "a failed run keeps the old report"
[ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "one line on stderr"
ls "$WORK"/lmx-*.tmp >/dev/null 2>&1 && fail "no temporary file left behind"

# The report is never one of the inputs, named as it is, through a link or
# as a second hard link: the input stays as it was.
cp "$L" "$WORK/input.c"
ln -s "$WORK/input.c" "$WORK/input-link.c"
ln "$WORK/input.c" "$WORK/input-hard.c"
for output in input.c input-link.c input-hard.c; do
    expect_run 2 "^lorrimax: the report '.*$output' is the left file '.*input.c'; write it elsewhere" \
        --report=all -o "$WORK/$output" "$WORK/input.c" "$R"
    expect_run 2 "^lorrimax: the report '.*$output' is the right file" \
        --report=all -o "$WORK/$output" "$R" "$WORK/input.c"
    cmp -s "$WORK/input.c" "$L" || fail "the input $output was written over"
done

# A report beyond the file-size limit is a write error (it was SIGXFSZ):
# status 2, the old report kept, no temporary file.  The pair differs in one
# line, so only the report is large.
seq -f 'line %g of a long report' 3000 >"$WORK/long-a.txt"
sed 's/^line 1500 /LINE 1500 /' "$WORK/long-a.txt" >"$WORK/long-b.txt"
echo "old report" >"$OUT"
(ulimit -f 64 && exec "$LMX" --report=all -o "$OUT" "$WORK/long-a.txt" "$WORK/long-b.txt") \
    2>"$WORK/stderr"
status=$?
[ $status -eq 2 ] || fail "ulimit -f: status $status, expected 2"
grep -q "^lorrimax: cannot write the report '$OUT': File too large" "$WORK/stderr" ||
    fail "ulimit -f: message: $(head -c 300 "$WORK/stderr")"
[ "$(cat "$OUT")" = "old report" ] || fail "ulimit -f: the old report is kept"
ls "$WORK"/lmx-*.tmp >/dev/null 2>&1 && fail "ulimit -f: no temporary file left behind"

# A relative InstallDir would run a "diff" of the current folder.
mkdir -p "$WORK/cwd/relbin" "$WORK/config-system/Brenholt"
printf '#!/bin/sh\ntouch "%s/planted-diff-ran"\n' "$WORK" >"$WORK/cwd/relbin/diff"
chmod +x "$WORK/cwd/relbin/diff"
printf '[General]\nInstallDir=relbin\n' >"$WORK/config-system/Brenholt/Lorrimax.conf"
pushd "$WORK/cwd" >/dev/null
expect_run 1 "InstallDir 'relbin' is not an absolute folder; ignored" \
    --verbose --report=all -o "$OUT" "$WORK/a.txt" "$WORK/b.txt"
popd >/dev/null
[ -e "$WORK/planted-diff-ran" ] && fail "the diff of a relative InstallDir ran"
rm -r "$WORK/config-system/Brenholt"

# The settings store is read, never written.
[ -e "$WORK/config" ] && fail "the report mode created the settings store"
mkdir -p "$WORK/config/Brenholt"
printf '[Settings]\nTabStop=2\nShowLineNumbers=0\nChangeBkColor=255\n' >"$WORK/config/Brenholt/Lorrimax.conf"
cp "$WORK/config/Brenholt/Lorrimax.conf" "$WORK/conf.before"
expect_run 1 "" --report=all -o "$OUT" "$WORK/a.txt" "$WORK/b.txt"
grep -q 'BGCOLOR="#FF0000"><CODE>1&nbsp;Hello&nbsp;world' "$OUT" ||
    fail "stored TabStop 2, row numbers and the change colour apply"
cmp -s "$WORK/config/Brenholt/Lorrimax.conf" "$WORK/conf.before" || fail "store unchanged"

# Without its resource bundle the program says so.
mkdir -p "$WORK/bin"
cp "$LMX" "$WORK/bin/lorrimax"
LMX=$WORK/bin/lorrimax expect_run 2 "^lorrimax: cannot load the resource bundle" \
    --report=all -o "$OUT" "$L" "$R"

finish
