#!/usr/bin/env bash
# What users expect of a full-screen program in a real terminal: Ctrl+L draws the whole screen
# afresh after something else wrote over it; a character a field refuses (one outside ASCII,
# however many bytes it takes, or one more than a full field holds) rings the bell once.
source "$(dirname "$0")/lib.sh" "$1"

if ! locale -a | grep -Eqix 'c\.utf-?8'; then
    echo "SKIP: the C.UTF-8 locale is not installed"
    exit 0
fi

# The bells the program has sent so far.
bells() {
    tr -cd '\a' <"$SCRATCH/output" | wc -c
}
# Waits up to 5 s for the count of bells to reach $1.
wait_for_bells() {
    local i
    for ((i = 0; i < 100; i++)); do
        [ "$(bells)" -ge "$1" ] && break
        sleep 0.05
    done
    sleep 0.3 # a second bell would have come by now
    [ "$(bells)" -eq "$1" ] || fail "$(bells) bells where $1 were due"
}

start_shell 80 25
tmux -L "$SOCKET" pipe-pane -o -t "$PANE" "cat >>'$SCRATCH/output'"
send_line "LC_ALL=C.UTF-8 '$BINARY'; echo EXIT=\$?"
answer_site_offer No
wait_for 'Choose the form of the data entry'
keys Enter
wait_for 'Observation 1'
type_text '45.5'
wait_for 'Latitude: .45\.5 '
before=$(screen_text)

# Another program writes over the screen; Ctrl+L brings the form back as it was.
tty=$(tmux -L "$SOCKET" display-message -p -t "$PANE" '#{pane_tty}')
printf '\033[2J\033[5;1HSCRIBBLED OVER' >"$tty"
wait_for 'SCRIBBLED OVER'
keys C-l
wait_for 'Observation 1'
[ "$(screen_text)" = "$before" ] || fail "Ctrl+L did not draw the screen afresh"

start=$(bells)
type_text 'é'
wait_for_bells $((start + 1))
type_text '6789' # the latitude field takes 8 characters: "45.567890" has no room for the 0
type_text '0'
wait_for_bells $((start + 2))
expect_text 'Latitude: │45.56789 │'
cancel_entry_and_quit
echo PASS
