# Helpers for the end-to-end tests: the program in a real terminal under a private tmux server.
# Usage: source lib.sh BINARY; every test gets its own server and scratch folder.
set -euo pipefail

BINARY=$(realpath "$1")
SOCKET="tarnex-e2e-$$-$RANDOM"
SCRATCH=$(mktemp -d /tmp/tarnex-e2e-XXXXXX)
PANE="e2e:0.0"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
# The folder of the cases: TARNEX_CASES when set, else the repository's own.
CASES=${TARNEX_CASES:-$(dirname "${BASH_SOURCE[0]}")/../cases}

cleanup() {
    tmux -L "$SOCKET" kill-server 2>/dev/null || true
    rm -rf "$SCRATCH"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- screen ---" >&2
    screen_text >&2 || true
    exit 1
}

# A shell in an terminal of $1 columns and $2 rows, in the scratch folder, with TERM $3.
start_shell() {
    local columns=${1:-80} rows=${2:-25} term=${3:-tmux-256color}
    tmux -L "$SOCKET" -f /dev/null new-session -d -s e2e -x "$columns" -y "$rows" \
        "cd '$SCRATCH' && env TERM=$term PS1='$ ' bash --norc --noprofile -i"
    tmux -L "$SOCKET" set-option -g status off >/dev/null
    wait_for '\$' 10
}

# Runs the program from the shell; its exit status is printed as EXIT=n when it ends.
run_tarnex() {
    send_line "'$BINARY' ${1:-}; echo EXIT=\$?"
}

send_line() {
    tmux -L "$SOCKET" send-keys -t "$PANE" -l -- "$1"
    tmux -L "$SOCKET" send-keys -t "$PANE" Enter
}

# tmux key names (Enter, Tab, BTab, Escape, BSpace, End, C-c) one after another.
keys() {
    for k in "$@"; do
        tmux -L "$SOCKET" send-keys -t "$PANE" "$k"
        sleep 0.05
    done
}

# Literal text typed character by character.
type_text() {
    tmux -L "$SOCKET" send-keys -t "$PANE" -l -- "$1"
    sleep 0.05
}

screen_text() {
    tmux -L "$SOCKET" capture-pane -p -t "$PANE"
}

# Whether the screen holds the extended regex $1 within $2 seconds.
appears() {
    local i
    for ((i = 0; i < $2 * 20; i++)); do
        if screen_text | grep -Eq -- "$1"; then return 0; fi
        sleep 0.05
    done
    return 1
}

# Waits up to $2 seconds (default 10) for the screen to hold the extended regex $1.
wait_for() {
    appears "$1" "${2:-10}" || fail "waited ${2:-10}s for: $1"
}

# Fails unless the screen holds the fixed text $1.
expect_text() {
    screen_text | grep -Fq -- "$1" || fail "screen lacks: $1"
}

# The terminal left by the program must echo and be line-buffered again.
expect_terminal_restored() {
    send_line "stty -a | tr ' ;' '\n\n' | grep -Ex -- '-?(echo|icanon)' | tr '\n' ' '; echo STTY"
    wait_for 'STTY$' 10
    screen_text | grep -E 'STTY$' | grep -q -- '-echo' && fail "echo left off"
    screen_text | grep -E 'STTY$' | grep -q -- '-icanon' && fail "canonical mode left off"
    return 0
}

# Empties the focused edit field, which holds at most $2 characters (default 20), and types $1.
replace_field() {
    keys End
    tmux -L "$SOCKET" send-keys -t "$PANE" -N "${2:-20}" BSpace
    type_text "$1"
}

# The full path of case file $1 of the case folder; a missing one ends the test with one line.
case_path() {
    [ -f "$CASES/$1" ] || { echo "FAIL: no case file $CASES/$1" >&2; exit 1; }
    realpath "$CASES/$1"
}

# The value of key $2 in case file $1.
case_value() {
    grep -m1 -F "$2 = " "$1" | sed "s/^$2 = //"
}

# Types the three observations of case file $1, from the first "Choose the form" question to
# the results: every field is replaced by the case's text. $2 is the form the first question
# offers first (default radec). With $3 = loaded, observation 1 shows a site that came from a
# file (or was kept) and opens on its date field: its site fields are left as shown.
type_observations() {
    local file=$1 last_form=${2:-radec} site=${3:-typed} n i form
    local -a fields
    for n in 1 2 3; do
        wait_for 'Choose the form of the data entry'
        form=$(case_value "$file" "obs$n.form")
        [ "$form" != "$last_form" ] && keys Tab
        keys Enter
        last_form=$form
        wait_for "Observation $n"
        if [ "$n" -gt 1 ]; then keys BTab BTab BTab BTab; fi
        fields=()
        if [ "$n" -gt 1 ] || [ "$site" != loaded ]; then
            fields=("$(case_value "$file" site.latitude)" "$(case_value "$file" site.longitude)"
                    "$(case_value "$file" site.altitude)")
        fi
        fields+=("$(case_value "$file" "obs$n.date")" "$(case_value "$file" "obs$n.time")"
                 "$(case_value "$file" "obs$n.angle1")" "$(case_value "$file" "obs$n.angle2")")
        [ "$n" -lt 3 ] && fields+=("$(case_value "$file" "obs$n.height")")
        for i in "${!fields[@]}"; do
            [ "$i" -gt 0 ] && keys Tab
            replace_field "${fields[$i]}"
        done
        keys Enter
    done
}

# From the cancel question of a form: YES, then QUIT on "Do Another Case ??"; the program
# must end with status 0 and the terminal restored.
leave_from_cancel_question() {
    keys Enter
    wait_for 'Do Another Case'
    keys Tab Enter
    wait_for 'EXIT=0'
    expect_terminal_restored
}

# From an open form: Escape, then leave as above.
cancel_entry_and_quit() {
    keys Escape
    wait_for 'Cancel the Data Entry Process'
    leave_from_cancel_question
}

# From the program's first screen: Continue, then $1 to the site file offer: Load, or No (the
# site is typed).
answer_site_offer() {
    wait_for 'Computes orbital elements'
    keys Enter                   # Continue
    wait_for 'Select Load or No'
    case $1 in
    Load) keys Enter ;;
    No) keys Tab Enter ;;
    *) fail "no answer $1 to the site file offer" ;;
    esac
}

# A shell in an 80x25 terminal running the program: Continue, then No to the site file offer.
start_with_typed_site() {
    start_shell 80 25
    run_tarnex
    answer_site_offer No
}
