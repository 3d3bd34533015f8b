// Claiming a serial device for this program alone, the way serial tools on Linux do: the
// terminal is made exclusive (TIOCEXCL, so other opens fail while it is in use) and an advisory
// lock (flock) is taken on it, which other serial programs test before they use a device.
//
// A terminal that is some process's controlling terminal (a shell's terminal, a login line) is
// never claimed: setting it raw would take that session's typing away from it. Pseudo-terminal
// paths are told apart because they name a device only while the program behind them runs:
// they are used for a run and never kept in the settings.
#pragma once

#include <sys/types.h>

#include <string>

// Opens `path` read-write, without making it this program's controlling terminal and without
// waiting for carrier, and claims it. Returns the descriptor, or -1 with `why` saying what
// stood in the way ("in use by another program", "the terminal of process 1234, not taken
// over", or the system's error text).
int claim_device(const std::string& path, std::string& why);

// Lets a claimed device go: the exclusive mode is ended (it would otherwise outlive this
// program's descriptor while another one keeps the terminal open), and the descriptor closed,
// which also drops the lock.
void release_device(int fd);

// True when a descriptor just opened on a terminal finds it held by another open of it: made
// exclusive, or locked. The lock is only tested, never kept.
bool descriptor_finds_device_held(int fd);

// True when another program holds the device: it is exclusive, locked, or some process's
// controlling terminal. A missing device, or one that is free, is not held. Nothing of the
// device's settings changes.
bool device_is_held(const std::string& path);

// The process whose controlling terminal the character device `rdev` is, or 0 when it is none
// (or when the system does not tell).
pid_t controlling_terminal_process(dev_t rdev);

// True when `path` names a pseudo-terminal (a /dev/pts device), existing or not.
bool is_pseudo_terminal_path(const std::string& path);

// True for a device to be used for one run and never kept in the settings: a pseudo-terminal,
// or a terminal that is some process's controlling terminal. Its number may name another
// user's shell by the next run.
bool is_run_only_device(const std::string& path);
