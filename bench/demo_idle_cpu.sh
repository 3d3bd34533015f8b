#!/usr/bin/env bash
# CPU used by `vestor --demo` (program and its built-in receiver) on an 80 x 43 terminal in a
# private tmux server, over a measuring window after start-up, as a percentage of one core.
# Usage: bench/demo_idle_cpu.sh [PATH-TO-VESTOR] [SECONDS]
set -euo pipefail
vestor=$(realpath "${1:-build-bench/vestor}")
seconds=${2:-30}
work=$(mktemp -d)
server="vestor-idle-$$"
tm() { tmux -L "$server" -f /dev/null "$@"; }
cleanup() { tm kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

tm new-session -d -x 80 -y 43 -c "$work" "exec \"$vestor\" --demo"
sleep 3
pid=$(tm list-panes -F '#{pane_pid}')
hz=$(getconf CLK_TCK)
t0=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
sleep "$seconds"
t1=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
awk -v t="$((t1 - t0))" -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "vestor --demo: %d ticks in %d s = %.2f %% of one core\n", t, s, 100 * t / hz / s }'
tm send-keys q
