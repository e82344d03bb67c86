#!/usr/bin/env bash
# One observation typed into a real 80x25 terminal, with a refused time on the way: the next
# form opens with the site, date and time carried over, the focus on the time field.
source "$(dirname "$0")/lib.sh" "$1"

start_with_typed_site
wait_for 'Choose the form of the data entry'
keys Enter                       # RA/D, offered first
wait_for 'Observation 1'
for field in 45.5 -120 100 1/2/2000 25:00:00 6:0:0 30 500; do
    [ "$field" != 45.5 ] && keys Tab
    type_text "$field"
done
keys Enter
wait_for 'Hour Out of Range'
keys Enter                       # OK: back in the form, on the refused time
wait_for '\+45\.5000'             # the fields checked before the time are normalised
expect_text '25:00:00'
replace_field '12:30:5.25'
keys Enter
wait_for 'Choose the form of the data entry'
keys Enter
wait_for 'Observation 2'
for text in '+45.5000' '-120.0000' ' 100.00' '01/02/2000' '12:30:05.2500'; do
    expect_text "$text"
done
screen_text | grep -Fq '06:00:00' && fail "the right ascension was carried"
screen_text | grep -Fq '+30.0000' && fail "the declination was carried"
keys BSpace                      # the focus is on the time field
wait_for '12:30:05\.250[^0]'
cancel_entry_and_quit
echo PASS
