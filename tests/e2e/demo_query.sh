#!/usr/bin/env bash
# vestor --demo in tmux at 80 x 43: Shift+F4 queries message 1108 from the built-in receiver,
# which acknowledges and answers; the second answer shows its UTC time at row 2, column 34, and
# the counter table counts both.
# Usage: demo_query.sh PATH_TO_VESTOR
set -euo pipefail
source "$(dirname "$0")/lib/demo_session.bash" "$1"
asking() { row 43 | grep -q 'MESSAGE ID TO QUERY (XXXX) -> '; }
acknowledged() { screen | grep -q '1108  ACK'; }
query_1108() {
  tm send-keys S-F4
  wait_for 5 asking
  tm send-keys 1108 Enter
  wait_for 5 acknowledged
}
wait_for 20 nav_shown
# The first valid 1108 only arms the UTC field; the next one within two navigation messages
# shows its time.
query_1108
tm send-keys c  # repaint: the link status field is written anew by the next answer
query_1108
utc_shown() { row 2 | grep -qE '  [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'; }
wait_for 5 utc_shown

tm send-keys n
count_1108() { screen | grep -oE ' 1108 +[0-9]+' | awk '{ print $2 }'; }
two_counted() { [ "$(count_1108)" = "2" ]; }
wait_for 5 two_counted
query_counted() { screen | grep -qE 'QUERY +2'; }
wait_for 5 query_counted

tm send-keys q
wait_for 5 ended
echo "demo_query: passed"
