#!/usr/bin/env bash
# Ctrl+C, SIGTERM and SIGHUP end the program with the terminal restored; standard input that is not a
# terminal gets one line on standard error and exit status 2.
source "$(dirname "$0")/lib.sh" "$1"
start_shell 80 25
run_tarnex
wait_for 'Computes orbital elements'
keys C-c
wait_for 'EXIT=130'
expect_terminal_restored

send_line clear
shell=$(tmux -L "$SOCKET" display-message -p -t "$PANE" '#{pane_pid}')
for signal in TERM HUP; do
    run_tarnex
    wait_for 'Computes orbital elements'
    kill -"$signal" "$(pgrep -P "$shell" | head -n 1)"
    wait_for "EXIT=$((128 + $(kill -l "$signal")))"
    expect_terminal_restored
    send_line clear
done

status=0
"$BINARY" </dev/null 2>"$SCRATCH/err" >/dev/null || status=$?
[ "$status" -eq 2 ] || fail "non-terminal input gave exit $status"
[ "$(wc -l <"$SCRATCH/err")" -eq 1 ] || fail "expected one line on standard error"
"$BINARY" --version | grep -q '^tarnex ' || fail "--version"
status=0
"$BINARY" extra 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "an argument gave exit $status"
echo PASS
