#!/usr/bin/env bash
# The mouse in a real terminal (X10 reports: button, column + 32, row + 32): a click on a field
# followed at once by typing, all in one write, puts the typing into the field clicked; in the
# list of site files the wheel scrolls and a double click chooses.
source "$(dirname "$0")/lib.sh" "$1"

# The bytes of one report: button code $1 at screen row $2, column $3.
report() {
    printf '1b 5b 4d %x %x %x ' "$1" $(($3 + 32)) $(($2 + 32))
}
press() { report 32 "$1" "$2"; }
release() { report 35 "$1" "$2"; }
# Sends bytes given in hex (words of the arguments) to the terminal in one write.
send_bytes() {
    # shellcheck disable=SC2046
    tmux -L "$SOCKET" send-keys -t "$PANE" -H $(echo "$*")
}
# A double click at screen row $1, column $2, until the screen holds $3. The two clicks go in
# two writes, 0.1 s apart: reports that reach the program in one read come to it as a single
# click, and two clicks more than 0.4 s apart are two clicks. On a loaded machine either can
# happen to a try, and the list stays open (a further click there only chooses an entry again):
# then it is tried again, three times at most.
double_click_until() {
    local try
    for try in 1 2 3; do
        send_bytes "$(press "$1" "$2") $(release "$1" "$2")"
        sleep 0.1
        send_bytes "$(press "$1" "$2") $(release "$1" "$2")"
        appears "$3" 5 && return 0
        [ "$try" -lt 3 ] && sleep 0.5 # apart from the next try's first click
    done
    fail "three double clicks did not choose: waited for $3"
}
# Screen row and column (from 1) of the first cell after the first "$1 │" on the screen.
field_after() {
    local label=$1 row
    row=$(screen_text | grep -n -F -- "$label" | head -n 1 | cut -d: -f1)
    echo "$row $(screen_text | sed -n "${row}p" | perl -CS -ne "print index(\$_, '$label') + 1")"
}

start_with_typed_site
wait_for 'Choose the form of the data entry'
keys Enter
wait_for 'Observation 1'
read -r row column < <(field_after 'Altitude:')
column=$((column + 12)) # past "Altitude: " and the box edge, on the field's second cell
send_bytes "$(press "$row" "$column") $(release "$row" "$column") 31 30 30" # then "100"
wait_for 'Altitude: .100 '
screen_text | grep -q 'Latitude: .100' && fail "the keys went into the latitude"
cancel_entry_and_quit

# Ten site files, six shown at once in the list.
names=(ALPHA BRAVO CHARLIE DELTA ECHO FOXTROT GOLF HOTEL INDIA JULIET)
for k in "${!names[@]}"; do
    printf '%s\r\n%s.5\r\n-77.125\r\n102.5\r\n10\r\n\r\n\r\n0\r\n' "${names[$k]}" "$((10 + k))" \
        >"$SCRATCH/${names[$k]}.SIT"
done
send_line clear
run_tarnex
answer_site_offer Load
wait_for 'Enter the FileSpec for the Observer'
keys Enter
wait_for 'FOXTROT\.SIT'
screen_text | grep -q 'GOLF.SIT' && fail "more entries shown than the box holds"
read -r row column < <(field_after 'ALPHA.SIT')
send_bytes "$(report 97 "$row" "$column") $(report 97 "$row" "$column")" # wheel down twice
wait_for 'HOTEL\.SIT'
screen_text | grep -q 'BRAVO.SIT' && fail "the wheel did not scroll by one entry a step"
read -r row column < <(field_after 'DELTA.SIT')
double_click_until "$row" "$column" 'Choose the form of the data entry'
keys Enter
wait_for 'Observation 1'
expect_text '+13.5000' # DELTA's latitude
cancel_entry_and_quit
echo PASS
