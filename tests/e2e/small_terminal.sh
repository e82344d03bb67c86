#!/usr/bin/env bash
# A terminal smaller than 80x25 is asked to grow instead of showing a garbled screen; once it
# is large enough the whole screen comes back.
source "$(dirname "$0")/lib.sh" "$1"
start_shell 70 20
run_tarnex
wait_for '80 x 25'
screen_text | grep -q 'Computes orbital' && fail "the box was drawn into a small terminal"
tmux -L "$SOCKET" resize-window -t e2e -x 80 -y 25
wait_for 'Computes orbital elements from three observations'
keys Tab Enter
wait_for 'EXIT=0'
expect_terminal_restored
echo PASS
