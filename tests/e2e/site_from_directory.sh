#!/usr/bin/env bash
# A site file in a subdirectory chosen from the list in a real terminal: its values appear,
# normalised, in observation 1's form, the focus on the date field.
source "$(dirname "$0")/lib.sh" "$1"
mkdir -p "$SCRATCH/sites"
printf 'Kitt Peak\r\n31.9583\r\n-111.6\r\n2096\r\n10\r\n\r\n\r\n0\r\n' >"$SCRATCH/sites/KPNO.SIT"
printf 'Mount Wilson\r\n34.25\r\n-118.0625\r\n1742\r\n10\r\n\r\n\r\n0\r\n' >"$SCRATCH/sites/MWO.SIT"
printf 'Decoy\r\n38.75\r\n-77.125\r\n102.5\r\n10\r\n\r\n\r\n0\r\n' >"$SCRATCH/MWO.SIT"

start_shell 80 25
run_tarnex
answer_site_offer Load
wait_for 'Enter the FileSpec for the Observer'
expect_text '*.SIT'
keys BSpace BSpace BSpace BSpace BSpace
type_text 'sites\*.SIT'
keys Enter
wait_for 'MWO\.SIT'
expect_text 'KPNO.SIT'
screen_text | grep -Eq 'sites.(KPNO|MWO)' && fail "the list shows the directory"
keys M Enter
wait_for 'Choose the form of the data entry'
keys Enter
wait_for 'Observation 1'
expect_text '+34.2500'
expect_text '-118.0625'
expect_text '1742.00'
screen_text | grep -q '38.7500' && fail "the decoy in the working folder was read"
cancel_entry_and_quit
echo PASS
