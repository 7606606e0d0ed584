#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP while diff works: the run stops at once with
# 128 + the signal, diff's process group goes with it, nothing is left in
# the temporary folder or beside the report, and the old report stays.
source "$(dirname "$0")/lib/common.sh"

mkdir -p "$WORK/bin" "$WORK/tmp" "$WORK/l" "$WORK/r"
export TMPDIR=$WORK/tmp
# A diff that notes its process group, then waits on a child for an hour.
cat >"$WORK/bin/diff" <<SCRIPT
#!/bin/sh
echo \$\$ > "$WORK/diff.pid"
sleep 3600 &
wait
SCRIPT
chmod +x "$WORK/bin/diff"
export PATH=$WORK/bin:$PATH
printf 'a\nb\n' >"$WORK/left.txt"
printf 'a\nc\n' >"$WORK/right.txt"
# Bytes that differ, and an option that could make them equal: the full
# content test runs diff.
printf 'Same\n' >"$WORK/l/f.txt"
printf 'same\n' >"$WORK/r/f.txt"
OUT=$WORK/out.html

# Background jobs of a shell without job control ignore SIGINT; with it
# they keep every signal.
set -m

# Waits up to 5 s for a file to be written.
wait_for_file() {
    for _ in $(seq 500); do [ -s "$1" ] && return 0; sleep 0.01; done
    return 1
}
# Waits up to 5 s for a process group to have no live process (a zombie
# only waits for whoever adopted it to reap it).
group_gone() {
    for _ in $(seq 500); do pgrep -g "$1" -r R,S,D,T,t,I >/dev/null || return 0; sleep 0.01; done
    return 1
}

for mode in report folder-report; do
    if [ $mode = report ]; then
        args=(--report=all -o "$OUT" "$WORK/left.txt" "$WORK/right.txt")
    else
        args=(--folder-report --content=full --ignore-case -o "$OUT" "$WORK/l" "$WORK/r")
    fi
    for signal in TERM INT HUP; do
        echo "old report" >"$OUT"
        rm -f "$WORK/diff.pid"
        "$LMX" "${args[@]}" >"$WORK/stdout" 2>"$WORK/stderr" &
        pid=$!
        if ! wait_for_file "$WORK/diff.pid"; then
            fail "$mode $signal: diff did not start"
            kill -KILL $pid
            wait $pid
            continue
        fi
        started=$(date +%s%N)
        kill -$signal $pid
        wait $pid
        got=$?
        took=$((($(date +%s%N) - started) / 1000000))
        expected=$((128 + $(kill -l $signal)))
        [ $got -eq $expected ] || fail "$mode $signal: exited $got, expected $expected"
        [ $took -lt 3000 ] || fail "$mode $signal: took $took ms to stop"
        group=$(cat "$WORK/diff.pid")
        group_gone "$group" || { fail "$mode $signal: diff's group $group runs on"; pkill -KILL -g "$group"; }
        [ "$(cat "$OUT")" = "old report" ] || fail "$mode $signal: the old report is kept"
        [ -z "$(ls -A "$WORK/tmp")" ] || fail "$mode $signal: left in TMPDIR: $(ls -A "$WORK/tmp")"
        ls "$WORK" | grep -q '^lmx-' && fail "$mode $signal: a temporary file beside the report"
        [ -s "$WORK/stderr" ] && fail "$mode $signal: wrote $(head -c 200 "$WORK/stderr")"
    done
done

# A signal the run was started to ignore (nohup) stays ignored.
echo "old report" >"$OUT"
rm -f "$WORK/diff.pid"
nohup "$LMX" --report=all -o "$OUT" "$WORK/left.txt" "$WORK/right.txt" >/dev/null 2>&1 &
pid=$!
wait_for_file "$WORK/diff.pid" || fail "nohup: diff did not start"
kill -HUP $pid
sleep 0.2
kill -0 $pid 2>/dev/null || fail "nohup: SIGHUP ended the run"
kill -TERM $pid
wait $pid
[ $? -eq 143 ] || fail "nohup: SIGTERM still stops the run"

finish
