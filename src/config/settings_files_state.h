// What the program knows about its two settings files during a run: whether it holds the
// folder's lock file, which files it must not write over, and the notices start-up shows on row 42.
#pragma once

#include <string>
#include <vector>

#include "host/lock_file.h"

struct SettingsFilesState {
  // "vestor.lock", held for the whole run, so that a second VESTOR in the same folder knows it
  // is not alone.
  LockFile lock;
  // Another VESTOR holds the folder: the settings are read but never written.
  bool read_only = false;
  // A file that exists but could not be opened, or is not a file: left as it is for this run.
  bool keep_main_file = false;
  bool keep_port_file = false;
  // Problems met before the screen was set up, shown on row 42 once it is.
  std::vector<std::string> notices;
  // The files whose unreadable content start-up kept as ".bad" before writing the defaults.
  std::vector<std::string> put_aside;
};
