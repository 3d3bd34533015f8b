#!/usr/bin/env bash
# The manual pages lint clean under groff's warnings and man's, and they document every
# option the programs' --help lists and every key of the program's key map.
#   man_pages.sh MAN_DIR VESTOR VESTOR_SIM VESTOR_MAN_KEYS
set -euo pipefail
man_dir=$1 vestor=$2 vestor_sim=$3 man_keys=$4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# The real man of man-db (a minimised system may have a stand-in that only explains itself).
man_db() { man --version 2>/dev/null | grep -q '^man '; }

# Plain text of a page, one long line per paragraph, without hyphenation or overstrikes.
page_text() { groff -man -Tascii -P-cbou -rHY=0 -rLL=400n "$1" 2>/dev/null; }

# The options a --help text lists: the words in its option column, "--com1=DEVICE ...
# --com4=DEVICE" written as the man page writes it, "--comN".
help_options() {
  grep -oE '^ +-[^ ]+((, | \.\.\. )-[^ ]+)*' | tr ',' '\n' | sed 's/ \.\.\. /\n/g' |
    sed -E 's/^ +//; s/[<=].*//; s/^--com[0-9]$/--comN/' | sort -u
}

for page in vestor.1 vestor-sim.1; do
  [ -s "$man_dir/$page" ] || { fail "$page was not built"; continue; }
  warnings=$(groff -ww -z -man "$man_dir/$page" 2>&1 || true)
  [ -z "$warnings" ] || fail "groff warns about $page: $warnings"
  if man_db; then
    warnings=$(MANWIDTH=80 man --warnings -l "$man_dir/$page" 2>&1 >/dev/null || true)
    [ -z "$warnings" ] || fail "man warns about $page: $warnings"
  fi
done

# Every option is the tag of a paragraph of its own: a tag starts its line at the paragraph
# indent (seven columns); the text before two blanks is the tag. An option whose paragraph
# macro is missing runs into the text of the one before.
check_options() {
  local program=$1 page=$2 text options tags
  text=$(page_text "$man_dir/$page")
  tags=$(grep -E '^ {7}-' <<<"$text" | sed -E 's/^ {7}//; s/  .*//')
  options=$("$program" --help | help_options)
  [ -n "$options" ] || fail "no options read from $program --help"
  for opt in $options; do
    grep -qF -- "$opt" <<<"$text" || fail "$page does not document $opt"
    grep -qF -- "$opt" <<<"$tags" || fail "$page has no paragraph of its own for $opt"
  done
}
check_options "$vestor" vestor.1
check_options "$vestor_sim" vestor-sim.1

text=$(page_text "$man_dir/vestor.1")
keys=$("$man_keys" --key-names)
[ "$(wc -l <<<"$keys")" -gt 50 ] || fail "the key map gave too few keys: $keys"
while IFS= read -r key; do
  grep -qF -- "$key" <<<"$text" || fail "vestor.1 does not document the key $key"
done <<<"$keys"
# What Enter and Esc do in a dialog: Enter alone takes the default shown, Esc cancels.
grep -qF "Enter alone accepts the default" <<<"$text" || fail "vestor.1 does not say Enter accepts the default"
grep -qF "Esc cancels the dialog" <<<"$text" || fail "vestor.1 does not say Esc cancels"
for section in SYNOPSIS OPTIONS "SERIAL PORTS" "COMMAND KEYS" FILES "EXIT STATUS" EXAMPLES; do
  grep -q "^$section" <<<"$text" || fail "vestor.1 has no $section section"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "man pages: lint clean, every option and key documented"
