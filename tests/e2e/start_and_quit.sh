#!/usr/bin/env bash
# The introductory box in an 80x25 terminal; Quit leaves the shell's terminal usable.
source "$(dirname "$0")/lib.sh" "$1"
start_shell 80 25
run_tarnex
wait_for 'Computes orbital elements from three observations'
expect_text '< Continue >'
expect_text '< Quit >'
keys Tab Enter
wait_for 'EXIT=0'
expect_terminal_restored
echo PASS
