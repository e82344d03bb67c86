#!/usr/bin/env bash
# Files that cannot be used, in a real terminal. Site files picked in the FileSpec dialog that
# are huge, binary or unreadable are refused with the site-file alert; a directory or a FIFO
# named like a site file is never listed. Element sets saved to a full device, a missing
# directory, a directory, a read-only file or a file at the size limit (ulimit -f) give their
# alerts and the form again on the file
# field; the good file then typed takes exactly one more group each time, and nothing else
# changes. As root the program runs as an unprivileged user, so that permissions hold.
source "$(dirname "$0")/lib.sh" "$1"
CASE=$(case_path leo_circular_radec.case)
value() { case_value "$CASE" "$1"; }

RUN_AS=""
PERMISSIONS=yes # whether the program is refused what its permissions refuse
if [ "$(id -u)" = 0 ]; then
    if command -v setpriv >/dev/null; then
        RUN_AS="setpriv --reuid=65534 --regid=65534 --clear-groups"
    elif command -v runuser >/dev/null && getent passwd nobody >/dev/null; then
        RUN_AS="runuser -u nobody --"
    else
        PERMISSIONS=no
        echo "SKIP: the read-only and unreadable files (root, and neither setpriv nor runuser)"
    fi
fi

# The files, in a folder the program's user owns.
WORK="$SCRATCH/work"
mkdir "$WORK"
site_record() { printf '%s\r\n%s\r\n%s\r\n%s\r\n10\r\n\r\n\r\n0\r\n' "$@"; }
site_record "Cape Town" "$(value site.latitude)" "$(value site.longitude)" \
    "$(value site.altitude)" >"$WORK/GOOD.SIT"
site_record Greenbelt 38.75 -77.125 102.5 >"$WORK/HUGE.SIT"
for _ in $(seq 17); do # whole records, 5.6 MiB
    cat "$WORK/HUGE.SIT" "$WORK/HUGE.SIT" >"$WORK/twice" && mv "$WORK/twice" "$WORK/HUGE.SIT"
done
{ printf '\x7fELF\x02\x01\x01\x00\x00\xff\r\n'; site_record Greenbelt 38.75 -77.125 102.5; } \
    >"$WORK/BINARY.SIT"
site_record Greenbelt 38.75 -77.125 102.5 >"$WORK/UNREAD.SIT"
chmod 000 "$WORK/UNREAD.SIT"
mkdir "$WORK/sites.SIT"
mkfifo "$WORK/X.SIT"
printf 'EARLIER SAVES\r\n' >"$WORK/GOOD.TLE"
printf 'READ ONLY\r\n' >"$WORK/RO.TLE"
chmod 444 "$WORK/RO.TLE"
mkdir "$WORK/DIR.TLE"
head -c 1024 /dev/zero >"$WORK/BIG.TLE" # at the limit of 1 KiB set for the program
cp "$WORK/GOOD.TLE" "$SCRATCH/good.before"
cp "$WORK/RO.TLE" "$SCRATCH/ro.before"
cp "$WORK/BIG.TLE" "$SCRATCH/big.before"
if [ -n "$RUN_AS" ]; then
    chmod 755 "$SCRATCH"
    chown -R 65534:65534 "$WORK"
fi

# The text $1 (without backslashes) as an extended regex that matches it alone.
literal() {
    sed 's/[].[*?+(){}|^$]/\\&/g' <<<"$1"
}

# The alert gone, the focus is back in the edit field that shows $1, right after that text:
# a character typed there lands after it (and is taken back).
expect_focus_after() {
    wait_for "│$(literal "$1") +│"
    type_text '#'
    wait_for "│$(literal "$1")# +│"
    keys BSpace
}

start_shell 80 25
send_line "cd '$WORK' && ulimit -f 1 && $RUN_AS '$BINARY'; echo EXIT=\$?"
answer_site_offer Load

# The list holds the ordinary files only.
wait_for 'Enter the FileSpec for the Observer'
keys Enter                       # *.SIT
wait_for 'GOOD\.SIT'
for name in HUGE.SIT BINARY.SIT UNREAD.SIT; do expect_text "$name"; done
screen_text | grep -Fq 'sites.SIT' && fail "a directory is listed"
screen_text | grep -Fq 'X.SIT' && fail "a FIFO is listed"
keys Escape                      # the list cancelled: the dialog afresh
wait_for 'Enter the FileSpec for the Observer'

# Each picked by its own name from a list of one, refused, and the dialog comes back.
refused=(HUGE.SIT BINARY.SIT)
[ "$PERMISSIONS" = yes ] && refused+=(UNREAD.SIT)
for name in "${refused[@]}"; do
    replace_field "$name" 22; keys Enter
    wait_for "│ *$(literal "$name") *│"
    keys Enter
    wait_for 'The selected file is NOT a Site File, or is corrupt\.'
    keys Enter                   # Try Again
    wait_for 'Enter the FileSpec for the Observer'
    expect_text '*.SIT'
done
for name in sites.SIT X.SIT; do
    replace_field "$name" 22; keys Enter
    wait_for 'No match to your file specification could be found\.'
    keys Enter                   # Try Again: the pattern as typed
    expect_focus_after "$name"
done
replace_field GOOD.SIT 22; keys Enter
wait_for '│ *GOOD\.SIT *│'
keys Enter

# One case a failed save, each followed by a good save to GOOD.TLE.
printf '%s\r\n%s\r\n%s\r\n' "$(value expect.line0)" "$(value expect.line1)" \
    "$(value expect.line2)" >"$SCRATCH/group"
failures=("/dev/full=Disk full" "NODIR/X.TLE=FileSpec is Incorrect"
          "DIR.TLE=FileSpec is Incorrect" "BIG.TLE=Disk full")
[ "$PERMISSIONS" = yes ] && failures+=("RO.TLE=FileSpec is Incorrect")
saves=0
for failure in "${failures[@]}"; do
    fileSpec=${failure%%=*} alert=${failure#*=}
    echo "save to $fileSpec"
    type_observations "$CASE" radec loaded
    wait_for 'Do you wish to save these data\?' 20
    expect_text "$(value expect.epoch)"
    expect_text "Mean Motion: $(value expect.mean_motion)"
    keys Enter                   # Yes
    wait_for 'Choose a name for the unknown satellite'
    type_text "$(value save.name)"; keys Tab
    type_text "$(value save.identifier)"; keys Tab
    type_text "$fileSpec"; keys Enter
    wait_for "│ +$(literal "$alert") +│"
    keys Enter                   # OK
    expect_focus_after "$fileSpec"
    replace_field GOOD.TLE 38; keys Enter
    wait_for 'Do Another Case \?\?'
    saves=$((saves + 1))
    cp "$SCRATCH/good.before" "$SCRATCH/good.expected"
    for _ in $(seq "$saves"); do cat "$SCRATCH/group" >>"$SCRATCH/good.expected"; done
    cmp "$SCRATCH/good.expected" "$WORK/GOOD.TLE" || fail "GOOD.TLE after $saves saves"
    cmp "$SCRATCH/ro.before" "$WORK/RO.TLE" || fail "the read-only file changed"
    cmp "$SCRATCH/big.before" "$WORK/BIG.TLE" || fail "the file at the size limit changed"
    [ -z "$(ls -A "$WORK/DIR.TLE")" ] || fail "something was written into DIR.TLE"
    [ ! -e "$WORK/NODIR" ] || fail "the missing directory was made"
    keys Enter                   # OK: another case
    wait_for 'keep the same Observing Site'
    keys Enter                   # Keep
done
wait_for 'Choose the form of the data entry'
keys Enter
wait_for 'Observation 1'
cancel_entry_and_quit
echo PASS
