#!/usr/bin/env bash
# The panels beside the screen in vestor --demo: at 160 x 50 in each of the four protocols
# they are right of the screen (the sky plot with its key named, the signal bars, the fix
# scatter whose count of fixes grows as the receiver moves on) and V hides them; at 80 x 70
# they are below the screen. Shrinking the terminal below their room leaves nothing beside the
# screen, and growing it back draws them again. Under NO_COLOR nothing is drawn in colour.
# Usage: demo_panels.sh PATH_TO_VESTOR
set -euo pipefail
if [ $# -eq 1 ]; then
  for protocol in -C1TB -C1TN -C1KB -C1KN; do
    VESTOR_COLS=160 VESTOR_ROWS=50 bash "$0" "$1" "$protocol"
  done
  VESTOR_COLS=80 VESTOR_ROWS=70 bash "$0" "$1" -C1TB
  NO_COLOR=1 VESTOR_COLS=160 VESTOR_ROWS=50 bash "$0" "$1" -C1TB
  echo "demo_panels: passed"
  exit 0
fi
source "$(dirname "$0")/lib/demo_session.bash" "$@"
case="$* at ${VESTOR_COLS} x ${VESTOR_ROWS}"
fail() { echo "FAIL ($case): $1"; screen; exit 1; }

# The panels' rows: right of the screen the characters past column 80 (tmux may give UTF-8,
# so characters are counted, not bytes), below it the rows past 43.
if [ "$VESTOR_COLS" -ge 132 ]; then
  panel() { screen | python3 -c 'import sys
for l in sys.stdin: print(l.rstrip("\n")[80:])'; }
  first_row=1
else
  panel() { screen | sed -n '44,$p'; }
  first_row=2
fi

sky_shown() { panel | sed -n "${first_row}p" | grep -q '^ *SKY ' && panel | grep -q 'tracked  V hide'; }
wait_for 10 sky_shown
if [ -n "${NO_COLOR:-}" ]; then
  case="$case, NO_COLOR"
  coloured="$(tm capture-pane -e -p | grep -c $'\e\[\(3[0-7]\|4[0-7]\|9[0-7]\|10[0-7]\|38;\|48;\)' || true)"
  [ "$coloured" = 0 ] || fail "$coloured rows drawn in colour"
fi
bars_shown() { panel | grep -q 'SIGNAL C/N0' && panel | grep -qE '(^| )[0-9]{1,3}\* '; }
wait_for 10 bars_shown
fixes() { panel | grep -oE 'SCATTER  [0-9]+ fixes' | grep -oE '[0-9]+' || echo 0; }
has_fixes() { [ "$(fixes)" -ge 1 ]; }
wait_for 15 has_fixes
first="$(fixes)"
more_fixes() { [ "$(fixes)" -gt "$first" ]; }
wait_for 10 more_fixes
panel | grep -qE '\+-[0-9]+ m  CEP50 [0-9]+\.[0-9] m' || fail "scatter scale and CEP50"

tm send-keys v
hidden() { ! panel | grep -qE 'SKY|SIGNAL|FIX SCATTER'; }
wait_for 5 hidden
tm send-keys v
wait_for 5 sky_shown

if [ "$VESTOR_COLS" -ge 132 ]; then
  # Shrunk below the room for them, nothing is left past column 80; grown back, they return.
  tm resize-window -x 100 -y 43
  blank_right() { [ -z "$(screen | python3 -c 'import sys
print("".join(l.rstrip("\n")[80:].strip() for l in sys.stdin))')" ]; }
  wait_for 5 blank_right
  tm resize-window -x 160 -y 50
  wait_for 5 sky_shown
fi

tm send-keys q
wait_for 5 ended
