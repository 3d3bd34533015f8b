#!/usr/bin/env bash
# vestor --demo -C1KB in tmux at 80 x 43: the built-in receiver speaks KORVANE binary, the
# KORVANE labels are on the screen, the navigation status reaches 3D with the position and the
# velocity shown, the counter table counts 103 and 102 up, Shift+F10 asks for the ephemeris and
# the receiver's 112 replies are reported, Shift+F9 turns its pseudo-ranges on (153 and 111,
# the pseudo-range channel header), and Q ends the program.
# Usage: demo_korvane.sh PATH_TO_VESTOR
set -euo pipefail
source "$(dirname "$0")/lib/demo_session.bash" "$1" -C1KB
fail() { echo "FAIL: $1"; screen; exit 1; }

labels_shown() { [ "$(row 2 | cut -c2-4)" = "FOM" ] && [ "$(row 6 | cut -c2-6)" = "PMGMT" ]; }
wait_for 5 labels_shown
fix_3d() { [ "$(row 1 | cut -c7-11)" = "   3D" ]; }
wait_for 15 fix_3d
row 14 | cut -c6-17 | grep -q 'N51°' || fail "latitude"
row 15 | cut -c6-17 | grep -qE '[EW]  0°' || fail "longitude"
row 18 | grep -qE '^ POSX +-?[0-9]+\.[0-9] ' || fail "ECEF X"
row 14 | grep -qE 'SOG +[0-9]+\.[0-9]{2}' || fail "speed"
sats="$(row 2 | cut -c23-24 | tr -d ' ')"
[ "$sats" -ge 4 ] || fail "visible satellites '$sats'"
row 28 | cut -c1-10 | grep -q '[0-9]' || fail "channel table"

tm send-keys n
count_of() { screen | grep -oE " $1 +[0-9]+ *\$" | awk '{ print $2 }'; }
has_count() { [ -n "$(count_of 103)" ] && [ -n "$(count_of 102)" ]; }
wait_for 5 has_count
first="$(count_of 103)"
sleep 2.5
second="$(count_of 103)"
[ "$second" -gt "$first" ] || fail "103 count $first then $second"

tm send-keys S-F10
ephemeris() { screen | grep -qE 'EPHEMERIS FOR SV +[0-9]+ RECEIVED'; }
wait_for 5 ephemeris
acked() { screen | grep -qE ' 213 ACK( |$)'; }
wait_for 5 acked
has_112() { [ -n "$(count_of 112)" ]; }
wait_for 5 has_112

# Shift+F9 with its four defaults (1) turns the pseudo-ranges on: the receiver sends 153 and
# 111, and once a 153 has been counted the channel header becomes the pseudo-range one.
tm send-keys S-F9
for answer in 1 2 3 4; do sleep 0.3; tm send-keys Enter; done
range_header() { [ "$(row 27 | cut -c2-17)" = "CH  SV TRK PD CN" ]; }
wait_for 5 range_header
has_153() { [ -n "$(count_of 153)" ] && [ -n "$(count_of 111)" ]; }
wait_for 5 has_153

tm send-keys q
wait_for 5 ended
echo "demo_korvane: passed"
