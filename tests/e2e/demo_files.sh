#!/usr/bin/env bash
# vestor --demo in tmux at 80 x 43: the almanac of the built-in receiver stored in
# "ALMANAC.GPS" (Shift+F8) and loaded back (Shift+F12), its frequency-standard parameters
# stored in "frqdata.par" (Alt+F), and a small flash image uploaded in slow mode (Ctrl+Alt+S)
# to the end the receiver reports.
# Usage: demo_files.sh PATH_TO_VESTOR
set -euo pipefail
source "$(dirname "$0")/lib/demo_session.bash" "$1"
prompt_says() { row 43 | grep -q "$1"; }
second_says() { row 42 | grep -q "$1"; }
wait_for 20 nav_shown

tm send-keys S-F8
wait_for 10 prompt_says 'ALMANAC DATA FILE CLOSED'
[ "$(stat -c %s "$work/ALMANAC.GPS")" = 846 ] || { echo "FAIL: ALMANAC.GPS is not 846 bytes"; exit 1; }
tm send-keys S-F12
wait_for 5 prompt_says 'SELECT FILE -> ALMANAC.GPS  OTHER'
tm send-keys a
wait_for 5 prompt_says 'ALMANAC SENT'

tm send-keys M-f
wait_for 5 prompt_says 'FREQUENCY STANDARD DATA TYPE'
tm send-keys 0 Enter
wait_for 5 prompt_says 'STORE OR LOAD'
tm send-keys 0 Enter
wait_for 5 prompt_says 'PARAMETER DATA FILE (FILENAME.PAR) -> '
tm send-keys Enter
wait_for 10 prompt_says 'STORING FREQUENCY STANDARD PARAMETERS IN FILE ... DONE'
grep -q '^C0             : 1.52587890625e-05' "$work/frqdata.par"

# Two blocks of 2 x (2 + 5) bytes behind the init block.
printf '\xff\x99\x00\x00\x00\x02\x00\x02\x00\x00\x00\x00' >"$work/small.xfb"
head -c 28 /dev/zero >>"$work/small.xfb"
tm send-keys C-M-s
wait_for 5 prompt_says 'MODE (F=FAST , S=SLOW) ->'
tm send-keys s Enter
wait_for 5 prompt_says 'ENTER XFB FILE NAME ->'
tm send-keys small.xfb Enter
wait_for 20 second_says 'MSG 1180: STATUS: UPLOAD COMPLETE'

tm send-keys q
wait_for 5 ended
echo "demo_files: passed"
