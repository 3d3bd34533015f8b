#!/usr/bin/env bash
# The real program in a private tmux server at 80 x 43, started in an empty folder: the first
# screen, the settings files it creates, and Q ending it with the terminal given back.
# Usage: startup.sh PATH-TO-VESTOR
set -euo pipefail

vestor=$(realpath "$1")
work=$(mktemp -d)
server="vestor-e2e-$$"
tmux_() { tmux -L "$server" -f /dev/null "$@"; }
cleanup() {
  tmux_ kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- screen"
  tmux_ capture-pane -p -t e2e 2>/dev/null || true
  echo "--- stderr"
  cat "$work/err.txt" 2>/dev/null || true
  exit 1
}

# Waits until the pane's row $1 holds $3 from column $2, for up to 10 seconds.
wait_for_text() {
  local row=$1 col=$2 text=$3 deadline=$((SECONDS + 10))
  while ((SECONDS < deadline)); do
    local line
    line=$(tmux_ capture-pane -p -t e2e | sed -n "${row}p")
    [ "${line:$((col - 1)):${#text}}" = "$text" ] && return 0
    sleep 0.1
  done
  fail "no \"$text\" at row $row, column $col"
}

# The machine's zone is 7 hours west of Greenwich (TZ=VST7): the new vestor.cfg takes its UTC
# offset from it, the hours added to local time to give UTC.
tmux_ new-session -d -s e2e -x 80 -y 43 -c "$work" \
  "sh -c 'TZ=VST7 \"$vestor\" 2>err.txt; echo \$? >status.txt; stty -a >stty.txt; exec sleep 60'"

wait_for_text 1 61 " VESTOR CFG OPTIONS"
wait_for_text 2 2 "INVAL"
wait_for_text 27 70 "SV ECULRTI"
wait_for_text 20 70 "V 4.90"

expected_cfg=$'DATA TYPE 4\nDATUM NUMBER 0\nUTC OFFSET 7\nSPD UNITS 0\nCOLORS 10 15 0 14 15 10\nLAT 51.477928 LON -0.001454 ALT 45.900000\nFILTERS STATMASK FFFF FOM 5 QUALITY 1 SATS 3 PDOP 6.000000 HDOP 6.000000 VDOP 6.000000'
expected_ini=$'GPS  COM1 IRQ4 9600 N 8 1\nRTCM COM0 IRQ3 9600 N 8 1\nCOM1 /dev/ttyS0\nCOM2 /dev/ttyS1\nCOM3 /dev/ttyS2\nCOM4 /dev/ttyS3\nFTST CONFIRM A55A\n'
[ "$(cat "$work/vestor.cfg")" = "$expected_cfg" ] || fail "vestor.cfg: $(cat "$work/vestor.cfg")"
[ "$(cat "$work/vestor.ini"; echo x)" = "${expected_ini}x" ] || fail "vestor.ini: $(cat "$work/vestor.ini")"

# A prompt is on the terminal while it waits for its answer.
tmux_ send-keys -t e2e r
wait_for_text 43 1 "GPS PLAYBACK FILE ->"
tmux_ send-keys -t e2e Escape
wait_for_text 43 1 "COULDN'T OPEN FILE !"

tmux_ send-keys -t e2e q
deadline=$((SECONDS + 10))
while [ ! -s "$work/stty.txt" ] && ((SECONDS < deadline)); do sleep 0.1; done
[ -s "$work/stty.txt" ] || fail "vestor did not end after q"
[ "$(cat "$work/status.txt")" = "0" ] || fail "exit status $(cat "$work/status.txt")"
grep -qE '(^| )icanon( |$)' "$work/stty.txt" && grep -qE '(^| )echo( |$)' "$work/stty.txt" ||
  fail "terminal left in raw mode: $(cat "$work/stty.txt")"
[ "$(tmux_ display -p -t e2e '#{alternate_on}')" = "0" ] || fail "alternate screen still on"
echo "PASS"
