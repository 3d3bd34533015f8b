#!/usr/bin/env bash
# vestor --demo in tmux at 80 x 43: a live receiver on the screen within seconds (NAV status,
# latitude and longitude, satellites, the channel table), N shows the counter table with 1000
# counting up, Q ends the program and gives the terminal back.
# Usage: demo_live.sh PATH_TO_VESTOR
set -euo pipefail
source "$(dirname "$0")/lib/demo_session.bash" "$1"
wait_for 15 nav_shown
row 14 | cut -c6-17 | grep -q 'N51°' || { echo "FAIL: latitude"; screen; exit 1; }
row 15 | cut -c6-17 | grep -q 'W  0°' || { echo "FAIL: longitude"; screen; exit 1; }
sats="$(row 1 | cut -c21-24 | tr -d ' ')"
# The orbits put 7-12 satellites above the mask at any hour.
[ "$sats" -ge 7 ] || { echo "FAIL: satellites '$sats'"; screen; exit 1; }
row 28 | cut -c1-20 | grep -q '[0-9]' || { echo "FAIL: channel table"; screen; exit 1; }

tm send-keys n
# The counter table's row of message 1000 ends its screen line (degree signs earlier on the
# line are several bytes, so the row is found by its text, not by byte columns).
count_1000() { screen | grep -oE ' 1000 +[0-9]+ *$' | awk '{ print $2 }'; }
has_count() { [ -n "$(count_1000)" ]; }
wait_for 5 has_count
first="$(count_1000)"
sleep 2.5
second="$(count_1000)"
[ "$second" -gt "$first" ] || { echo "FAIL: 1000 count $first then $second"; screen; exit 1; }

tm send-keys q
wait_for 5 ended
echo "demo_live: passed"
