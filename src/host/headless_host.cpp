#include "host/headless_host.h"

#include <unistd.h>

#include "host/key_map.h"

KeyEvent NoKeyboard::read_key() { return special_key(scan::Esc, 0); }

bool standard_error_is_terminal() { return ::isatty(STDERR_FILENO) == 1; }
bool standard_output_is_terminal() { return ::isatty(STDOUT_FILENO) == 1; }
