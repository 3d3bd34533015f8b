# A private tmux server at 80 x 43 (or $VESTOR_COLS x $VESTOR_ROWS) running `vestor --demo` in an empty folder, with the helpers
# the demo tests share. Source it with the program's path in $1 and any more options of the
# program after it; the server and the folder go when the script exits.
vestor="$1"
shift
options="$*"
sock="vestor-demo-$$"
work="$(mktemp -d)"
tm() { tmux -L "$sock" -f /dev/null "$@"; }
cleanup() { tm kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

tm new-session -d -x "${VESTOR_COLS:-80}" -y "${VESTOR_ROWS:-43}" -c "$work" "$vestor --demo $options; echo VESTOR-ENDED; sleep 30"
screen() { tm capture-pane -p; }
wait_for() {  # wait_for SECONDS TEST-COMMAND...
  local until=$((SECONDS + $1)); shift
  while ! "$@"; do
    if [ $SECONDS -ge $until ]; then echo "FAIL: timed out waiting for: $*"; screen; exit 1; fi
    sleep 0.2
  done
}
row() { screen | sed -n "${1}p"; }
nav_shown() { [ "$(row 1 | cut -c7-11)" = "  NAV" ]; }
ended() { screen | grep -q VESTOR-ENDED; }
