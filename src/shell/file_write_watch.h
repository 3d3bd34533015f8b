// Files being written while the program runs: the capture file (-R), the correction capture
// file (-S) and the extraction file. One that stops taking bytes (a full disk, a write error,
// the file removed from its folder) is closed with what reached it kept, the prompt line says
// which and why ("RECORDING STOPPED: DISK FULL"), and monitoring goes on.
#pragma once

struct Vestor;

// Seconds between the checks that a file being written is still in its folder.
constexpr double kFileRemovalCheckSeconds = 1.0;

// Main loop, once per pass: ends each file that has failed.
void watch_file_writes(Vestor& v);
