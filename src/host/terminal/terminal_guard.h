// Process-wide care of the terminal: the settings it had before the program took it over,
// the bytes that undo the program's screen (leave the alternate screen, show the cursor,
// plain attributes), and the signal handlers that restore both on every way out.
//
// SIGINT, SIGTERM and SIGHUP ask the program to stop: the main loop then ends through its
// normal shut-down. A second one while the stop is pending restores the terminal and ends the
// program at once. Fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGTRAP,
// SIGSYS) restore the terminal with async-signal-safe calls and are raised again. A window
// size change is noted for the renderer.
#pragma once

#include <string_view>

// Installs the handlers (once per process); `wake_fd` is written to so a waiting program
// notices a stop or a resize at once.
void guard_install_handlers(int wake_fd);

// Notes the terminal's settings now (on `tty_fd`) as those to restore. False when the file
// is not a terminal.
bool guard_save_terminal(int tty_fd);

// The bytes that undo the program's screen, written to the terminal by a restore.
void guard_set_restore_bytes(std::string_view bytes);

// Marks the terminal as taken over (a restore then writes the bytes and the saved settings)
// or given back.
void guard_set_taken(bool taken);
bool guard_taken();

// Restores the saved settings and writes the restore bytes when the terminal is taken.
// Async-signal-safe.
void guard_restore_now();

// Applies the program's raw mode to the saved terminal: no echo, no line editing, no
// signal keys (Ctrl+C arrives as a byte), no XON/XOFF flow control, CR not turned into LF,
// bytes delivered one by one. Returns the terminal's erase character, or -1 on failure.
int guard_enter_raw_mode();

bool guard_stop_requested();
void guard_request_stop();
// True once after each window size change.
bool guard_take_resize();
