// Whether the program's screen can be shown at all, found out before anything is written:
// standard output must be a terminal, its type known to terminfo, and the type able to place
// the cursor (a "dumb" terminal would get the whole screen on one line).
#pragma once

#include <string>

// True when the screen can be shown; otherwise false with the reason, the terminal type
// named ("the output is not a terminal (TERM=xterm)").
bool terminal_can_show_screen(std::string& why);
