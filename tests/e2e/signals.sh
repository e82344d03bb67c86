#!/usr/bin/env bash
# Ctrl+C, Ctrl+\, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE end the program with the terminal
# restored; standard input or output that is not a terminal gets one line on standard error and
# exit status 2.
source "$(dirname "$0")/lib.sh" "$1"

# Besides the line discipline (which an interactive shell may set back itself), the terminal's
# own modes: the alternate screen and mouse reporting must be off again.
expect_modes_restored() {
    local modes
    modes=$(tmux -L "$SOCKET" display-message -p -t "$PANE" \
        '#{alternate_on} #{mouse_any_flag} #{mouse_button_flag} #{mouse_standard_flag}')
    [ "$modes" = "0 0 0 0" ] || fail "alternate screen and mouse flags left at: $modes"
    expect_terminal_restored
}

start_shell 80 25
run_tarnex
wait_for 'Computes orbital elements'
keys C-c
wait_for 'EXIT=130'
expect_modes_restored
run_tarnex
wait_for 'Computes orbital elements'
tmux -L "$SOCKET" send-keys -t "$PANE" -H 1c # Ctrl+\
wait_for 'EXIT=131'
expect_modes_restored

send_line clear
shell=$(tmux -L "$SOCKET" display-message -p -t "$PANE" '#{pane_pid}')
for signal in TERM HUP QUIT PIPE; do
    run_tarnex
    wait_for 'Computes orbital elements'
    kill -"$signal" "$(pgrep -P "$shell" | head -n 1)"
    wait_for "EXIT=$((128 + $(kill -l "$signal")))"
    expect_modes_restored
    send_line clear
done

status=0
"$BINARY" </dev/null 2>"$SCRATCH/err" >/dev/null || status=$?
[ "$status" -eq 2 ] || fail "non-terminal input gave exit $status"
[ "$(wc -l <"$SCRATCH/err")" -eq 1 ] || fail "expected one line on standard error"
send_line clear
send_line "'$BINARY' >'$SCRATCH/out'; echo EXIT=\$?"
wait_for 'EXIT=2'
expect_text 'standard output is not a terminal'
[ -s "$SCRATCH/out" ] && fail "the program wrote to standard output that is not a terminal"
"$BINARY" --version | grep -q '^tarnex ' || fail "--version"
status=0
"$BINARY" extra 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "an argument gave exit $status"
echo PASS
