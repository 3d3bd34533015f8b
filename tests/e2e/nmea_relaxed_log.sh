#!/usr/bin/env bash
# vestor --demo -C1TN --nmea-relaxed in tmux at 80 x 43: row 42 says so, "vestor.ini" keeps
# it, and a log written as loggers write it (LF line ends, a banner, empty lines, GN and GL
# talkers, lower-case checksum digits) plays back with R: its sentences are counted under the
# GP labels and its position shown.
# Usage: nmea_relaxed_log.sh PATH-TO-VESTOR
set -euo pipefail

source "$(dirname "$0")/lib/demo_session.bash" "$1" -C1TN --nmea-relaxed
fail() { echo "FAIL: $1"; screen; exit 1; }

# One sentence with its checksum in lower-case digits and an LF.
sentence() {
  local body=$1 sum=0 i c
  for ((i = 0; i < ${#body}; i++)); do
    printf -v c '%d' "'${body:i:1}"
    sum=$((sum ^ c))
  done
  printf '$%s*%02x\n' "$body" "$sum"
}
{
  echo "*** logger started ***"
  for s in 10 11 12; do
    sentence "GNGGA,1200$s,5128.6757,N,00000.0872,W,1,08,0.9,0.5,M,45.4,M,,"
    sentence "GNGSA,A,3,04,05,09,12,,,,,,,,,2.5,1.3,2.1"
    sentence "GPGSV,1,1,04,04,40,100,45,05,30,200,40,09,20,300,35,12,10,50,30"
    sentence "GLGSV,1,1,02,65,40,100,45,66,30,200,40"
    echo
  done
} >"$work/log.nmea"

says_relaxed() { [ "$(row 42 | cut -c1-12)" = "NMEA RELAXED" ]; }
wait_for 10 says_relaxed
grep -qx 'NMEA RELAXED' "$work/vestor.ini" || fail "vestor.ini does not keep it"

tm send-keys r
asks_file() { row 43 | grep -q 'GPS PLAYBACK FILE ->'; }
wait_for 5 asks_file
tm send-keys log.nmea Enter
playing() { row 43 | grep -q 'PLAYBACK FILE IS log.nmea'; }
wait_for 5 playing
tm send-keys p
closed() { row 43 | grep -q 'CLOSING GPS PLAYBACK FILE log.nmea'; }
wait_for 10 closed
counted() {
  screen | grep -qE ' GGA +3 *$' && screen | grep -qE ' GSA +3 *$' &&
    screen | grep -qE ' GSV +6 *$'
}
wait_for 5 counted
screen | grep -qE ' NCSUM ' && fail "checksum errors"
screen | grep -qE ' SYNER ' && fail "sync errors"
row 14 | cut -c6-17 | grep -q 'N51' || fail "latitude"
[ "$(row 2 | cut -c23-24)" = " 6" ] || fail "satellites in view, GP and GL"

tm send-keys q
wait_for 5 ended
echo "nmea_relaxed_log: passed"
