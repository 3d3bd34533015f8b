// Opening files the way the program's file services do: a file opened for writing denies other
// writers, a file opened for reading shares reading only. Advisory locks stand in for the
// sharing modes; a file some other process holds against us fails to open.
#pragma once

#include <cstdio>
#include <string>

enum class ShareMode {
  ReadDenyWrite,    // open an existing file for reading; others may read but not write
  WriteDenyWrite,   // create or truncate for writing; others may read but not write
  AppendDenyWrite,  // open or create for appending
  ReadWriteDenyWrite,  // open an existing file for reading and writing
  CreateReadWriteDenyWrite,  // create or truncate for reading and writing (work files)
};

// Returns an open stream, or nullptr when the file cannot be opened or is locked by a writer.
// Relative names are taken in `dir` when it is not empty.
std::FILE* open_shared(const std::string& dir, const std::string& name, ShareMode mode);

// True when the file exists and a writer holds it (another program, or this one, recording
// into it), which is why a reader is refused.
bool held_by_a_writer(const std::string& dir, const std::string& name);
