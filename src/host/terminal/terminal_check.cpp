/*
 * Asks terminfo whether the screen can be drawn, and on refusal fills in the reason together with
 * TERM's value.
 */
#include "host/terminal/terminal_check.h"

#include <unistd.h>

#include <cstdlib>

// The terminfo header defines a macro for every capability: it is kept to this file.
#include <curses.h>
#include <term.h>

namespace {

bool refuse(std::string& why, const char* reason) {
  const char* term = std::getenv("TERM");
  why = std::string(reason) + " (TERM=" + (term ? term : "") + ")";
  return false;
}

}  // namespace

bool terminal_can_show_screen(std::string& why) {
  if (::isatty(STDOUT_FILENO) == 0) return refuse(why, "the output is not a terminal");
  int found = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &found) != OK) return refuse(why, "cannot use this terminal");
  const char* place = tigetstr("cup");
  // tigetstr gives null for a capability the terminal lacks and -1 for a name that is no string
  // capability.
  const bool places_cursor = place != nullptr && place != reinterpret_cast<const char*>(-1);
  // The text found belongs to this terminal entry, so it is judged before the entry is freed.
  del_curterm(cur_term);
  if (!places_cursor) return refuse(why, "cannot use this terminal: it cannot place the cursor");
  return true;
}
