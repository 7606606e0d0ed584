#!/usr/bin/env bash
# Lorrimax as git's difftool, configured as the README says: git starts it on
# the two versions of each changed file, and with -d on two folders.  A
# "lorrimax" wrapper first on PATH records what git hands it and runs a
# headless report on it (the windows need a display).
source "$(dirname "$0")/lib/common.sh"

command -v git >/dev/null || { echo "skipped: no git"; exit 0; }
README=$(dirname "$0")/../../README.md

# Git's settings of the test only.
export HOME=$WORK/home GIT_CONFIG_NOSYSTEM=1 GIT_TERMINAL_PROMPT=0
mkdir -p "$HOME" "$WORK/bin"
# The README's configuration, as a user would paste it.
grep -E "^git config --global (difftool\.lorrimax\.cmd|diff\.tool|difftool\.prompt) " "$README" \
    >"$WORK/config.sh"
[ "$(wc -l <"$WORK/config.sh")" -eq 3 ] || fail "README: three git config lines ($(cat "$WORK/config.sh"))"
(source "$WORK/config.sh") || fail "README's git config lines"

cat >"$WORK/bin/lorrimax" <<EOF
#!/usr/bin/env bash
# Records the call, then reports on what it was given.
n=\$(ls "$WORK"/call.* 2>/dev/null | wc -l)
printf '%s\n' "\$@" >"$WORK/call.\$n"
if [ -d "\$1" ] && [ -d "\$2" ]; then
    echo folders >"$WORK/kind.\$n"
    "$LMX" --folder-report --recursive --content=quick -o "$WORK/report.\$n.html" "\$1" "\$2"
else
    cat "\$1" >"$WORK/left.\$n"
    cat "\$2" >"$WORK/right.\$n"
    "$LMX" --report=all -o "$WORK/report.\$n.html" "\$1" "\$2"
fi
echo \$? >"$WORK/status.\$n"
EOF
chmod +x "$WORK/bin/lorrimax"
export PATH=$WORK/bin:$PATH

REPO=$WORK/repo
mkdir -p "$REPO/sub"
cd "$REPO" || exit 1
git init -q .
git config user.email test@example.invalid
git config user.name Test
printf 'one\ntwo\nthree\n' >a.txt
printf 'old\n' >"sub/my notes.txt"
printf 'same\n' >same.txt
git add . && git commit -qm first
printf 'one\nTWO\nthree\n' >a.txt
printf 'new\n' >"sub/my notes.txt"
git commit -qam second

# One call per changed file, with the old version on the left.
git difftool -y HEAD~1 >"$WORK/git.log" 2>&1 || fail "git difftool: $(cat "$WORK/git.log")"
calls=$(ls "$WORK"/call.* 2>/dev/null | wc -l)
[ "$calls" -eq 2 ] || fail "git difftool: $calls calls, expected one per changed file"
for n in 0 1; do
    [ "$(wc -l <"$WORK/call.$n")" -eq 2 ] || fail "call $n: two arguments: $(cat "$WORK/call.$n")"
    [ "$(cat "$WORK/status.$n")" -eq 1 ] || fail "call $n: the report found no difference"
    tail -n 1 "$WORK/report.$n.html" | grep -q '^</HTML>$' || fail "call $n: a whole report"
done
grep -qx 'two' "$WORK"/left.* || fail "the left side is the old version"
grep -qx 'TWO' "$WORK"/right.* || fail "the right side is the new version"
grep -qx 'new' "$WORK"/right.* || fail "a name with a space arrives whole"
grep -q 'same' "$WORK"/left.* && fail "an unchanged file is not handed over"

# -d: one call with two folders that hold the changed files.
rm -f "$WORK"/call.* "$WORK"/status.*
git difftool -d HEAD~1 >"$WORK/git.log" 2>&1 || fail "git difftool -d: $(cat "$WORK/git.log")"
[ -f "$WORK/call.0" ] && [ ! -f "$WORK/call.1" ] || fail "git difftool -d: one call"
[ "$(wc -l <"$WORK/call.0")" -eq 2 ] && [ -f "$WORK/kind.0" ] ||
    fail "git difftool -d hands two folders: $(cat "$WORK/call.0")"
[ "$(cat "$WORK/status.0")" -eq 1 ] || fail "folder report: the folders differ"
grep -q 'a\.txt' "$WORK/report.0.html" || fail "folder report lists a.txt"
grep -q 'my notes\.txt' "$WORK/report.0.html" || fail "folder report goes into sub/"

finish
