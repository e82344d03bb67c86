#!/usr/bin/env bash
# The program on the terminals its users have: each terminal type in a UTF-8 and in the C
# locale, driven by keys alone; mouse reporting asked only of terminals that have it; a click
# where the terminal reports one; resizes in the middle of a form and of an alert.
source "$(dirname "$0")/lib.sh" "$1"

# A new tmux server (on a new socket) for every run, so that no earlier output is read back.
FIRST_SOCKET=$SOCKET
runs=0
fresh_shell() {
    tmux -L "$SOCKET" kill-server 2>/dev/null || true
    runs=$((runs + 1))
    SOCKET="$FIRST_SOCKET-$runs"
    start_shell 80 25 "$1"
}

run_in_locale() {
    send_line "LC_ALL=$1 '$BINARY'; echo EXIT=\$?"
}

resize() {
    tmux -L "$SOCKET" resize-window -t e2e -x "$1" -y "$2"
}

# The screen as a user sees it. capture-pane -p shows a cell of the line-drawing set by its
# ASCII code ("lqqk"); -e keeps the shift bytes that mark such cells, so here they become the
# box characters the terminal draws them as, and the colour sequences are dropped.
seen_screen() {
    tmux -L "$SOCKET" capture-pane -p -e -t "$PANE" | perl -CS -Mutf8 -ne '
        s/\e\[[0-9;:?]*[A-Za-z]//g;
        for my $part (split /([\x0e\x0f])/) {
            if ($part eq "\x0e") { $shifted = 1; next }
            if ($part eq "\x0f") { $shifted = 0; next }
            $part =~ tr/jklmnqtuvwx`a~/┘┐┌└┼─├┤┴┬│◆▒·/ if $shifted;
            print $part;
        }'
}

expect_seen() {
    seen_screen | grep -Eq -- "$1" || fail "the screen as seen lacks: $1"
}

# No line-drawing set left as letters, no '?' for what could not be drawn, no key or mouse
# sequence shown as text.
expect_no_garbage() {
    local seen
    seen=$(seen_screen)
    grep -Eq 'lqq|qqk|mqq|qqj|xxx' <<<"$seen" && fail "line drawing shown as letters"
    grep -Eq '\?\?\?' <<<"$seen" && fail "a row of '?'"
    grep -Eq '\[[0-9;?<]+[~A-Za-z]' <<<"$seen" && fail "an escape sequence shown as text"
    return 0
}

# From the introductory box to observation 1's form, the site to be typed, RA/D.
open_form() {
    keys Enter
    wait_for 'Select Load or No'
    keys Tab Enter
    wait_for 'Choose the form of the data entry'
    keys Enter
    wait_for 'Observation 1'
}

# YES to the cancel question, No to another case: the program ends, the terminal restored.
# The introductory box, a form that takes typed and edited text, Cancel and Quit, the terminal
# restored; all by keys, under terminal type $1 and locale $2.
key_run() {
    local term=$1 locale=$2 mouse
    echo "TERM=$term LC_ALL=$locale"
    fresh_shell "$term"
    run_in_locale "$locale"
    wait_for 'Computes orbital elements from three observations'
    expect_seen '┌─{40,}┐'
    expect_seen '├─{40,}┤'
    expect_seen '│ +Computes orbital elements from three observations +│'
    expect_seen '│ +< Continue > +< Quit > +│'
    expect_no_garbage
    mouse=$(tmux -L "$SOCKET" display-message -p -t "$PANE" '#{mouse_any_flag}')
    if infocmp -1 "$term" | grep -q 'kmous='; then
        [ "$mouse" = 1 ] || fail "$term: mouse reporting not asked for"
    else
        [ "$mouse" = 0 ] || fail "$term: mouse reporting asked of a terminal without it"
    fi
    open_form
    type_text 'x45.5'; keys Tab
    type_text '120'; keys BTab Home DC
    type_text '+'; keys End
    type_text '25'
    wait_for '\+45\.525'
    expect_seen '[║│] Latitude: │\+45\.525 +│ +Longitude: │120 +│'
    expect_seen '[╚└][═─]{70,}[╝┘]'   # double frames are single in the line-drawing set
    screen_text | grep -q 'Cancel the Data Entry' && fail "$term: a key was taken for Escape"
    expect_no_garbage
    keys Escape
    wait_for 'Cancel the Data Entry Process'
    leave_from_cancel_question
}

locales=(C)
if locale -a | grep -Eqix 'c\.utf-?8'; then
    locales=(C.UTF-8 C)
else
    echo "SKIP C.UTF-8: the locale is not installed"
fi
for term in xterm-256color tmux-256color screen linux vt100; do
    if ! infocmp "$term" >/dev/null 2>&1; then
        echo "SKIP $term: no terminfo entry"
        continue
    fi
    for locale in "${locales[@]}"; do
        key_run "$term" "$locale"
    done
done

# A click on Quit, where the terminal reports clicks (X10 reports: button, column, row + 32).
click() {
    local row=$1 column=$2
    tmux -L "$SOCKET" send-keys -t "$PANE" -H 1b 5b 4d 20 \
        "$(printf '%x' $((column + 32)))" "$(printf '%x' $((row + 32)))"
    tmux -L "$SOCKET" send-keys -t "$PANE" -H 1b 5b 4d 23 \
        "$(printf '%x' $((column + 32)))" "$(printf '%x' $((row + 32)))"
}
fresh_shell tmux-256color
run_in_locale "${locales[0]}"
wait_for 'Computes orbital elements'
row=$(seen_screen | grep -n '< Quit >' | cut -d: -f1)
column=$(seen_screen | grep '< Quit >' | perl -CS -ne 'print index($_, "< Quit >") + 3')
click "$row" "$column"
wait_for 'EXIT=0'
expect_terminal_restored

# Resizes with text typed into the observation form and with the cancel question open: too
# small shows the request to enlarge; larger again, the screen comes back as it was (the typed
# text in its field) and typing goes on.
fresh_shell tmux-256color
run_in_locale "${locales[0]}"
wait_for 'Computes orbital elements'
open_form
type_text '45.5'; keys Tab
type_text '-12'
wait_for 'Longitude: .-12 '
before=$(seen_screen)
resize 70 20
wait_for '80 x 25'
screen_text | grep -q 'Observation 1' && fail "the form was drawn into a small terminal"
resize 80 25
wait_for 'Observation 1'
[ "$(seen_screen)" = "$before" ] || fail "the form came back changed"
resize 100 30
sleep 0.3
[ "$(seen_screen | head -n 25 | cut -c1-80)" = "$(cut -c1-80 <<<"$before")" ] ||
    fail "a larger terminal does not show the form at its top left"
seen_screen | tail -n 5 | grep -q '[^ ]' && fail "rows below the form are not blank"
resize 80 25
type_text '0.25'
wait_for 'Longitude: .-120\.25 '
expect_text '45.5 '
keys Escape
wait_for 'Cancel the Data Entry Process'
before=$(seen_screen)
resize 70 20
wait_for '80 x 25'
resize 80 25
wait_for 'Cancel the Data Entry Process'
[ "$(seen_screen)" = "$before" ] || fail "the cancel question came back changed"
leave_from_cancel_question
echo PASS
