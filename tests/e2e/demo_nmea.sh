#!/usr/bin/env bash
# vestor --demo -C1TN in tmux at 80 x 43: the demo receiver speaks TALVEX NMEA and the screen
# shows its fix (quality, latitude, satellites in view), N shows the counter table with GGA
# counting up; then the live switch: Shift+F2 tells the receiver to speak binary, Alt+F2
# three times brings the program round to TALVEX binary and the binary pages follow.
# Usage: demo_nmea.sh PATH_TO_VESTOR
set -euo pipefail
source "$(dirname "$0")/lib/demo_session.bash" "$1" -C1TN
fail() { echo "FAIL: $1"; screen; exit 1; }
sps_shown() { [ "$(row 3 | cut -c7-11)" = "  SPS" ]; }
wait_for 15 sps_shown
[ "$(row 2 | cut -c2-6)" = "FIX  " ] || fail "NMEA labels"
row 14 | cut -c6-17 | grep -q 'N51°' || fail "latitude"
visible="$(row 2 | cut -c23-24 | tr -d ' ')"
# The orbits put 7-12 satellites above the mask at any hour.
[ "$visible" -ge 7 ] || fail "satellites in view '$visible'"
row 43 | grep -q '^\$GP\|^\$PTQX' || fail "sentence echo"

tm send-keys n
count_gga() { screen | grep -oE ' GGA +[0-9]+ *$' | awk '{ print $2 }'; }
has_count() { [ -n "$(count_gga)" ]; }
wait_for 5 has_count
first="$(count_gga)"
sleep 2.5
second="$(count_gga)"
[ "$second" -gt "$first" ] || fail "GGA count $first then $second"
screen | grep -qE ' NCSUM +[0-9]+ *$' && fail "checksum errors in the demo's sentences"

tm send-keys S-F2
# The receiver's binary bytes soon write over the prompt line, so the sent switch is read from
# its counter.
switched() { screen | grep -qE ' IPRO +1 *$'; }
wait_for 5 switched
tm send-keys M-F2 M-F2 M-F2
binary_pages() { [ "$(row 2 | cut -c2-6)" = "INVAL" ] && [ "$(row 1 | cut -c7-11)" = "  NAV" ]; }
wait_for 10 binary_pages

tm send-keys q
wait_for 5 ended
echo "demo_nmea: passed"
