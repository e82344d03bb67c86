#!/usr/bin/env bash
# A known case typed into a real terminal: the results screen read back against the case, the
# saved file read back byte for byte, then a second case that keeps the typed site.
source "$(dirname "$0")/lib.sh" "$1"
CASE=${2:-$(case_path leo_circular_radec.case)}
CASE=$(realpath "$CASE")
value() { case_value "$CASE" "$1"; }

start_with_typed_site
type_observations "$CASE"
wait_for 'Do you wish to save these data\?' 20
expect_text 'Output Data'
expect_text "$(value expect.epoch)"
expect_text "Mean Motion: $(value expect.mean_motion)"
expect_text "Mean Anomaly: $(value expect.mean_anomaly)"
expect_text "Eccentricity: $(value expect.eccentricity)"
expect_text "Inclination: $(value expect.inclination)"
expect_text "Arg. Perigee: $(value expect.arg_perigee)"
expect_text "R.A.A.N.: $(value expect.raan)"
keys Enter
wait_for 'Choose a name for the unknown satellite'
type_text "$(value save.name)"; keys Tab
type_text "$(value save.identifier)"; keys Tab
type_text "ORBITS.TLE"; keys Enter
wait_for 'Do Another Case \?\?'
printf '%s\r\n%s\r\n%s\r\n' "$(value expect.line0)" "$(value expect.line1)" \
    "$(value expect.line2)" >"$SCRATCH/expected.TLE"
cmp "$SCRATCH/expected.TLE" "$SCRATCH/ORBITS.TLE" || fail "the saved lines differ"

keys Enter                       # another case: the typed site is kept
wait_for 'keep the same Observing Site'
keys Enter
wait_for 'Choose the form of the data entry'
keys Enter
wait_for 'Observation 1'
# The script's own printf reads the number in the C locale, whatever locale the program has.
expect_text "$(LC_NUMERIC=C printf '%+08.4f' "$(value site.latitude)" | sed 's/^\([+-]\)0/\1 /')"
cancel_entry_and_quit
echo PASS
