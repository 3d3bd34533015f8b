#!/usr/bin/env bash
# vestor --demo in tmux at 80 x 43: F2 initialises the built-in receiver's position, and the
# fixes that follow are shown there (S33, E151) instead of near the reference position.
# Usage: demo_init.sh PATH_TO_VESTOR
set -euo pipefail
source "$(dirname "$0")/lib/demo_session.bash" "$1"
asking() { row 43 | grep -q "$1"; }
answer() {  # answer PROMPT TEXT
  wait_for 5 asking "$1"
  tm send-keys -l -- "$2"
  tm send-keys Enter
}
wait_for 20 nav_shown
[ "$(row 14 | cut -c6-9)" = " N51" ] || { echo "FAIL: not near the reference position"; screen; exit 1; }
tm send-keys F2
answer 'LATITUDE (+N/-S DEG) -> ' -33.5
answer 'LONGITUDE (+E/-W DEG) -> ' 151.25
answer 'ALTITUDE (M) -> ' 100
answer 'GROUND SPEED (M/S) -> ' 0
answer 'TRUE COURSE (0-360 DEG) -> ' 0
answer 'CLIMB RATE (M/S) -> ' 0
moved() { [ "$(row 14 | cut -c6-9)" = " S33" ] && row 15 | grep -q 'E151'; }
wait_for 10 moved

tm send-keys q
wait_for 5 ended
echo "demo_init: passed"
