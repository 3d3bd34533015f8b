#!/usr/bin/env bash
# Runs `vestor --keytest` in a private tmux server at 80 x 43, sends keys with send-keys and
# checks the key word and shift flags the program decodes for each one, under
# TERM=xterm-256color and under the terminal type tmux sets itself. Also checks the notice of
# a too-small window and the redraw after it grows back, that Esc Esc ends with status 0, and
# that SIGTERM and a fatal signal give the terminal back in its own modes.
# Usage: keytest.sh path/to/vestor
set -u

VESTOR=${1:?usage: keytest.sh path/to/vestor}
if ! command -v tmux >/dev/null 2>&1; then
  echo "keytest: FAIL: tmux is not installed" >&2
  exit 1
fi
SOCKET=""
mode=""

tm() { tmux -L "$SOCKET" -f /dev/null "$@"; }
SOCKET_PATH=""
cleanup() {
  [ -n "$SOCKET" ] && tm kill-server >/dev/null 2>&1
  [ -n "$SOCKET_PATH" ] && rm -f "$SOCKET_PATH"
  return 0
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

screen() { tm capture-pane -p -t keytest 2>/dev/null; }

fail() {
  echo "keytest: FAIL ($mode): $*" >&2
  echo "--- screen:" >&2
  screen >&2
  local pane
  pane=$(tm display-message -p -t keytest '#{pane_pid} dead=#{pane_dead} status=#{pane_dead_status}')
  echo "--- pane: $pane" >&2
  ps -o pid,stat,wchan:20,etime,args -p "${pane%% *}" >&2 2>/dev/null
  exit 1
}

# Polls the screen until the command succeeds on it, for up to $1 seconds.
wait_until() {
  local limit=$1
  shift
  local deadline=$((SECONDS + limit))
  while ((SECONDS <= deadline)); do
    if screen | "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.05
  done
  return 1
}

key_lines() { screen | grep -c '^key word=' || true; }

# Key name for send-keys, then the key word and shift flags the PC keyboard reports.
KEYS=(
  "S-F1 5400 02" "C-F1 5E00 04" "M-F1 6800 08" "F1 3B00 00" "F5 3F00 00" "C-F5 6200 04"
  "S-F10 5D00 02" "M-F10 7100 08" "F11 8500 00" "F12 8600 00" "S-F12 8800 02"
  "C-F12 8A00 04" "M-F4 6B00 08" "M-r 1300 08" "C-s 1F13 04" "C-M-s 1F00 0C"
  "C-M-g 2200 0C" "M-w 1100 08" "q 1071 00" "Q 1051 02" "- 0C2D 00" "= 0D3D 00"
  ", 332C 00" ". 342E 00" "Space 3920 00" "Enter 1C0D 00" "Tab 0F09 00" "BSpace 0E08 00"
  "Up 4800 00" "Down 5000 00" "PgUp 4900 00" "PgDn 5100 00" "Home 4700 00" "End 4F00 00"
  "IC 5200 00" "DC 5300 00" "Escape 011B 00" "p 1970 00"
)

expected_line() {
  local word=$1 flags=$2
  printf 'key word=0x%s scan=0x%s char=0x%s shift=0x%s' "$word" "${word:0:2}" "${word:2:2}" "$flags"
}

# Sends one key and checks the line it produced, the n-th key line on the screen.
check_key() {
  local n=$1 name=$2 word=$3 flags=$4
  tm send-keys -t keytest -- "$name" || fail "send-keys $name failed"
  if ! wait_until 10 awk -v n="$n" '/^key word=/ { c++ } END { exit !(c >= n) }'; then
    fail "no line for key $name"
  fi
  local got
  got=$(screen | grep '^key word=' | sed -n "${n}p")
  local want
  want=$(expected_line "$word" "$flags")
  [ "$got" = "$want" ] || fail "key $name: got '$got', want '$want'"
}

run_mode() {
  mode=$1
  local command=$2
  cleanup
  SOCKET="vestor-keytest-$$-$3"  # a server of its own for each run
  tm set-option -g remain-on-exit on \; \
     new-session -d -s keytest -x 80 -y 43 "$command" || fail "cannot start tmux"
  SOCKET_PATH=$(tm display-message -p '#{socket_path}')
  wait_until 15 grep -q 'VESTOR KEY TEST' || fail "the key test did not start"
  if [ "$mode" = "own" ]; then
    mode="tmux's own terminal type, $(tm show-options -gv default-terminal)"
  fi

  if [ "$mode" = "xterm-256color" ]; then
    tm resize-window -t keytest -x 60 -y 20
    wait_until 10 grep -q 'This terminal has 60 x 20' || fail "no notice in a 60 x 20 window"
    tm resize-window -t keytest -x 80 -y 43
    wait_until 10 grep -q 'VESTOR KEY TEST' || fail "the screen did not return at 80 x 43"
  fi

  local n=0 entry
  for entry in "${KEYS[@]}"; do
    n=$((n + 1))
    # shellcheck disable=SC2086
    check_key "$n" $entry
  done
  check_key $((n + 1)) Escape 011B 00
  # The second Esc in a row ends the mode, which gives the screen back at once.
  tm send-keys -t keytest Escape || fail "send-keys Escape failed"

  # The shell around the program shows its exit status once it has ended.
  wait_until 10 grep -q '^keytest exit status' || fail "Esc Esc did not end the key test"
  local status
  status=$(screen | sed -n 's/^keytest exit status //p')
  [ "$status" = 0 ] || fail "the key test ended with status '$status'"
  echo "keytest: $mode: ${#KEYS[@]} keys and Esc Esc decoded as expected"
}

after='; echo "keytest exit status $?"; sleep 60'
modes='; stty -a | tr " ;" "\n\n" | grep -Ex -- "-?(icrnl|ixon|isig|icanon|echo)" | tr "\n" " "'
run_mode "xterm-256color" "env TERM=xterm-256color '$VESTOR' --keytest$after" 1
run_mode "own" "'$VESTOR' --keytest$after" 2
# A signal while the terminal is taken over: the program ends, and the terminal's modes
# (CR to LF, XON/XOFF, signal keys, line editing, echo) are back.
signal_check() {
  local sig=$1 want_status=$2 n=$3
  mode="SIG$sig"
  cleanup
  SOCKET="vestor-keytest-$$-$n"
  tm new-session -d -s keytest -x 80 -y 43 \
    "'$VESTOR' --keytest; echo \"keytest exit status \$?\"$modes; echo; sleep 60" ||
    fail "cannot start tmux"
  SOCKET_PATH=$(tm display-message -p '#{socket_path}')
  wait_until 15 grep -q 'VESTOR KEY TEST' || fail "the key test did not start"
  local shell_pid pid
  shell_pid=$(tm display-message -p -t keytest '#{pane_pid}')
  pid=$(pgrep -P "$shell_pid" | head -n 1)
  [ -n "$pid" ] || fail "cannot find the program's process"
  kill -s "$sig" "$pid"
  wait_until 10 grep -q '^keytest exit status' || fail "SIG$sig did not end the key test"
  local status
  status=$(screen | sed -n 's/^keytest exit status //p')
  [ "$status" = "$want_status" ] || fail "ended with status '$status', want $want_status"
  wait_until 10 grep -qx 'icrnl ixon isig icanon echo *' ||
    fail "the terminal's modes were not restored"
  echo "keytest: SIG$sig: ended with status $status and the terminal restored"
}
signal_check TERM 0 3
signal_check SEGV 139 4
echo "keytest: passed"
