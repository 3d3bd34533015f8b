# Shared by the demo tests (sourced, not run): `vestor --demo ARGS...` in a private tmux
# server at 80 x 43 in an empty folder, and the helpers that read its screen.
# Usage: start_demo PATH_TO_VESTOR [ARGS...]
sock="vestor-demo-$$"
work="$(mktemp -d)"
tm() { tmux -L "$sock" -f /dev/null "$@"; }
cleanup() { tm kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

start_demo() {
  local vestor="$1"; shift
  tm new-session -d -x 80 -y 43 -c "$work" "$vestor --demo $*; echo VESTOR-ENDED; sleep 30"
}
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
ended() { screen | grep -q VESTOR-ENDED; }
