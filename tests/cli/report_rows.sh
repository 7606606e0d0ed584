#!/usr/bin/env bash
# The rows of the text report, byte for byte, for the fixtures under
# tests/data in several display styles, against report/rows.expected.
# A deliberate change of what the rows show regenerates that file with
#   bash tests/cli/report_rows.sh build/src/lorrimax tests/data --update
# and the change is reviewed in its diff.
source "$(dirname "$0")/lib/common.sh"
UPDATE=${3:-}

pairs() {
    for left in "$DATA"/merge/*.left; do echo "$left|${left%.left}.right"; done
    echo "$DATA/report/left.c|$DATA/report/right.c"
    echo "$DATA/diff/left.txt|$DATA/diff/right.txt"
    echo "$DATA/diff/no-final-newline.txt|$DATA/diff/left.txt"
}

# The page head (paths, date) is left out: only the table's rows and chunk heads.
body() { grep -aE '^(<TR><TD VALIGN|<TR><TD><TABLE|<TD><TABLE)' "$1"; }

ACTUAL=$WORK/rows.actual
while IFS='|' read -r left right; do
    while read -r layout options; do
        # shellcheck disable=SC2086 # the options are words
        "$LMX" --report="$layout" -o "$WORK/page.html" $options -- "$left" "$right" 2>"$WORK/stderr"
        [ $? -le 1 ] || fail "$(basename "$left") $layout $options: $(head -c 300 "$WORK/stderr")"
        echo "## ${left#"$DATA"/} ${right#"$DATA"/} $layout $options"
        body "$WORK/page.html"
    done <<STYLES
all --tab-stop=4 --show-white-space=0 --line-numbers=none
all --tab-stop=8 --show-white-space=1 --line-numbers=lines
all --tab-stop=3 --show-white-space=0 --line-numbers=rows
context --tab-stop=2 --show-white-space=1 --line-numbers=rows
STYLES
done < <(pairs) >"$ACTUAL"

EXPECTED=$DATA/report/rows.expected
if [ "$UPDATE" = "--update" ]; then
    cp "$ACTUAL" "$EXPECTED"
    echo "updated $EXPECTED"
elif ! cmp -s "$ACTUAL" "$EXPECTED"; then
    fail "the report rows differ from $EXPECTED:"
    diff -a "$EXPECTED" "$ACTUAL" | head -n 20 >&2
fi
finish
