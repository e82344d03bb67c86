#!/usr/bin/env bash
# The default button ("< OK >" of the FileSpec dialog, bright white on the window's white) must
# be readable on every terminal: bold, in colour 15 itself where the terminal has 16 colours or
# more, in a colour other than the background's where it has 8, and out of the reverse video of
# the window where it has none. The text of the window is read for comparison.
source "$(dirname "$0")/lib.sh" "$1"

FIRST_SOCKET=$SOCKET
runs=0

# The attributes of the cell where the fixed text $1 starts, as "fg bg bold reverse" (colours
# 0..255 or "d" for the terminal's default), read from the escape sequences of the screen.
cell_attributes() {
    tmux -L "$SOCKET" capture-pane -p -e -t "$PANE" | perl -CS -e '
        my $wanted = shift;
        my ($fg, $bg, $bold, $reverse) = ("d", "d", 0, 0);
        my $text = ""; my @states;
        local $/; my $screen = <STDIN>;
        for my $part (split /(\e\[[0-9;]*m)/, $screen) {
            if ($part =~ /^\e\[([0-9;]*)m$/) {
                my @codes = split /;/, ($1 eq "" ? "0" : $1);
                while (@codes) {
                    my $c = shift @codes;
                    if ($c == 0) { ($fg, $bg, $bold, $reverse) = ("d", "d", 0, 0) }
                    elsif ($c == 1) { $bold = 1 } elsif ($c == 22) { $bold = 0 }
                    elsif ($c == 7) { $reverse = 1 } elsif ($c == 27) { $reverse = 0 }
                    elsif ($c >= 30 && $c <= 37) { $fg = $c - 30 } elsif ($c == 39) { $fg = "d" }
                    elsif ($c >= 40 && $c <= 47) { $bg = $c - 40 } elsif ($c == 49) { $bg = "d" }
                    elsif ($c >= 90 && $c <= 97) { $fg = $c - 82 }
                    elsif ($c >= 100 && $c <= 107) { $bg = $c - 92 }
                    elsif ($c == 38 && $codes[0] == 5) { shift @codes; $fg = shift @codes }
                    elsif ($c == 48 && $codes[0] == 5) { shift @codes; $bg = shift @codes }
                }
                next;
            }
            for my $ch (split //, $part) { $text .= $ch; push @states, "$fg $bg $bold $reverse" }
        }
        my $at = index($text, $wanted);
        print $at < 0 ? "missing" : $states[$at], "\n";
    ' "$1"
}

# Opens the FileSpec dialog under terminal type $1, whose default button is "< OK >".
open_dialog() {
    tmux -L "$SOCKET" kill-server 2>/dev/null || true
    runs=$((runs + 1))
    SOCKET="$FIRST_SOCKET-$runs"
    start_shell 80 25 "$1"
    run_tarnex
    answer_site_offer Load
    wait_for 'Enter the FileSpec'
}

# Terminal type, then the attributes wanted of the button and of the window's text.
cases=(
    "xterm-256color|15 7 1 0|0 7 0 0"
    "xterm|0 7 1 0|0 7 0 0"
    "vt100|d d 1 0|d d 0 1"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r term button text <<<"$entry"
    if ! infocmp "$term" >/dev/null 2>&1; then
        echo "SKIP $term: no terminfo entry"
        continue
    fi
    open_dialog "$term"
    seen=$(cell_attributes '< OK >')
    [ "$seen" = "$button" ] || fail "$term: the default button is drawn as '$seen', not '$button'"
    seen=$(cell_attributes 'Enter the FileSpec')
    [ "$seen" = "$text" ] || fail "$term: the window's text is drawn as '$seen', not '$text'"
    keys Escape
    wait_for 'Choose the form of the data entry'
    tmux -L "$SOCKET" kill-server
    echo "$term: readable"
done
echo PASS
