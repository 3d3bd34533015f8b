#!/usr/bin/env bash
# vestor --demo -C1TN in tmux at 80 x 43: the demo receiver speaks TALVEX NMEA and the screen
# shows its fix (quality, latitude, satellites in view), N shows the counter table with GGA
# counting up; then the live switch: Shift+F2 tells the receiver to speak binary, Alt+F2
# three times brings the program round to TALVEX binary and the binary pages follow.
# Usage: demo_nmea.sh PATH_TO_VESTOR
set -euo pipefail
vestor="$1"
sock="vestor-nmea-$$"
work="$(mktemp -d)"
tm() { tmux -L "$sock" -f /dev/null "$@"; }
cleanup() { tm kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

tm new-session -d -x 80 -y 43 -c "$work" "$vestor --demo -C1TN; echo VESTOR-ENDED; sleep 30"
screen() { tm capture-pane -p; }
fail() { echo "FAIL: $1"; screen; exit 1; }
wait_for() {  # wait_for SECONDS TEST-COMMAND...
  local until=$((SECONDS + $1)); shift
  while ! "$@"; do
    if [ $SECONDS -ge $until ]; then fail "timed out waiting for: $*"; fi
    sleep 0.2
  done
}
row() { screen | sed -n "${1}p"; }
sps_shown() { [ "$(row 3 | cut -c7-11)" = "  SPS" ]; }
wait_for 15 sps_shown
[ "$(row 2 | cut -c2-6)" = "FIX  " ] || fail "NMEA labels"
row 14 | cut -c6-17 | grep -q 'N51°' || fail "latitude"
visible="$(row 2 | cut -c23-24 | tr -d ' ')"
[ "$visible" -ge 8 ] || fail "satellites in view '$visible'"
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
switched() { row 43 | grep -q 'RECEIVER MESSAGE PROTOCOL SET TO TALVEX BINARY'; }
wait_for 5 switched
tm send-keys M-F2 M-F2 M-F2
binary_pages() { [ "$(row 2 | cut -c2-6)" = "INVAL" ] && [ "$(row 1 | cut -c7-11)" = "  NAV" ]; }
wait_for 10 binary_pages

tm send-keys q
ended() { screen | grep -q VESTOR-ENDED; }
wait_for 5 ended
echo "demo_nmea: passed"
