# Shared by the tmux tests of the real program (sourced, not run): a private tmux server named
# after the test, a working folder removed at the end, and reading the 80 x 43 pane.
# Before sourcing: sock (the server's name). Gives: tm, work, screen, row N, wait_for, fail.
work="$(mktemp -d)"
tm() { tmux -L "$sock" -f /dev/null "$@"; }
cleanup() { tm kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
screen() { tm capture-pane -p; }
row() { screen | sed -n "${1}p"; }
fail() { echo "FAIL: $1"; screen; exit 1; }
wait_for() {  # wait_for SECONDS TEST-COMMAND...
  local until=$((SECONDS + $1)); shift
  while ! "$@"; do
    if [ $SECONDS -ge $until ]; then echo "FAIL: timed out waiting for: $*"; screen; exit 1; fi
    sleep 0.2
  done
}
