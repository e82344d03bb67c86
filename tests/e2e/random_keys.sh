#!/usr/bin/env bash
# Random keys, clicks and resizes into the program, from fixed seeds (the program's path still
# depends on timing): whatever comes, it must not crash (the sanitizer build stops at the first
# fault), and it must end with status 0 when the keys quit it, or 130 on Ctrl+C when they did
# not, with the terminal restored either way.
source "$(dirname "$0")/lib.sh" "$1"

KEYS=(Enter Tab BTab Escape BSpace Up Down Left Right Home End PageUp PageDown F1 F2 F10 DC IC
    Space a b y n q Y N 1 2 3 0 9 . - + : / '*' C-l C-d C-u)
printf 'HOME\r\n51.5\r\n-0.125\r\n45\r\n10\r\n\r\n\r\n0\r\n' >"$SCRATCH/HOME.SIT"

# One random input: mostly a key, else a number typed, a click at a random cell, or a resize.
random_input() {
    local r=$((RANDOM % 100))
    if [ $r -lt 75 ]; then
        tmux -L "$SOCKET" send-keys -t "$PANE" "${KEYS[$((RANDOM % ${#KEYS[@]}))]}"
    elif [ $r -lt 90 ]; then
        tmux -L "$SOCKET" send-keys -t "$PANE" -l "$((RANDOM % 1000))"
    elif [ $r -lt 97 ]; then
        tmux -L "$SOCKET" send-keys -t "$PANE" -H 1b 5b 4d \
            "$(printf '%x' $(((RANDOM % 2) * 3 + 32)))" \
            "$(printf '%x' $((RANDOM % 80 + 33)))" "$(printf '%x' $((RANDOM % 25 + 33)))"
    else
        tmux -L "$SOCKET" resize-window -t e2e -x $((60 + RANDOM % 40)) -y $((20 + RANDOM % 10))
    fi
}

FIRST_SOCKET=$SOCKET
for seed in 1 2 4 6 7; do # two of them quit it by keys, three are stopped by Ctrl+C
    RANDOM=$seed
    # The program as the pane's command, not under a shell: keys that come after it ends go
    # nowhere. Its status and the terminal's line modes are shown when it ends. A server of
    # its own for each run, as one being killed may still hold its socket.
    tmux -L "$SOCKET" kill-server 2>/dev/null || true
    SOCKET="$FIRST_SOCKET-$seed"
    tmux -L "$SOCKET" -f /dev/null new-session -d -s e2e -x 80 -y 25 \
        "cd '$SCRATCH' && env TERM=tmux-256color '$BINARY'; echo EXIT=\$?; stty -a |
         tr ' ;' '\n\n' | grep -Ex -- '-?(echo|icanon)' | tr '\n' ' '; echo STTY; exec sleep 1000"
    tmux -L "$SOCKET" set-option -g status off >/dev/null
    wait_for 'Computes orbital elements'
    for ((i = 0; i < 1000; i++)); do
        random_input
        if ((i % 20 == 0)) && screen_text | grep -q 'EXIT='; then break; fi
    done
    tmux -L "$SOCKET" resize-window -t e2e -x 80 -y 25
    if ! screen_text | grep -q 'EXIT='; then
        sleep 0.5
        screen_text | grep -q 'EXIT=' || keys C-c
    fi
    wait_for 'STTY' 20
    screen_text | grep -Eq 'EXIT=(0|130)$' || fail "seed $seed: ended with $(screen_text | grep -o 'EXIT=[0-9]*')"
    screen_text | grep -E 'STTY$' | grep -q -- '-echo' && fail "seed $seed: echo left off"
    screen_text | grep -E 'STTY$' | grep -q -- '-icanon' && fail "seed $seed: canonical mode left off"
done
echo PASS
