#!/usr/bin/env bash
# vestor --demo in tmux with a receiver that loses every satellite 12 seconds after each start:
# Alt+W with a 3-second time-out counts down at row 16 once navigation is lost, restarts the
# receiver ("RESTARTING RECEIVER", 1303 acknowledged) and the receiver navigates again.
# Usage: demo_watchdog.sh PATH_TO_VESTOR
set -euo pipefail
source "$(dirname "$0")/lib/demo_session.bash" "$1" --demo-lose-fix=12
wait_for 15 nav_shown
asking() { row 43 | grep -q 'Enter Timeout For WatchDog (seconds) -> '; }
tm send-keys M-w
wait_for 5 asking
tm send-keys BSpace BSpace 3 Enter
acquiring() { [ "$(row 1 | cut -c7-11)" = "  ACQ" ]; }
wait_for 20 acquiring
restarted() { screen | grep -q '1303  ACK'; }
wait_for 10 restarted
wait_for 15 nav_shown
[ "$(row 16 | cut -c40-41)" = "03" ] || { echo "FAIL: countdown back at the time-out"; screen; exit 1; }

tm send-keys q
wait_for 5 ended
echo "demo_watchdog: passed"
