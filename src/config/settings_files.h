// The two settings files in the working folder: "vestor.cfg" (protocol, datum, UTC offset,
// speed units, colours, reference position, solution filter) and "vestor.ini" (the GPS and
// RTCM line settings, then the COM number to device lines, then the network source lines).
//
// A file is replaced whole: written to a temporary file beside it and renamed over it, so a
// crash or a full disk never leaves it half written. A file that exists but does not read is
// kept as "vestor.cfg.bad" / "vestor.ini.bad" before the defaults are written, and the
// operator is told. While another VESTOR holds the folder's "vestor.lock", nothing is written.
#pragma once

#include <cstddef>
#include <string>

struct Vestor;

constexpr const char* kMainSettingsFile = "vestor.cfg";
constexpr const char* kPortSettingsFile = "vestor.ini";
constexpr const char* kBadSettingsSuffix = ".bad";
// Held while a VESTOR uses the folder's settings. A settings file is replaced by a rename, so a
// lock on the file itself would not outlast a save.
constexpr const char* kSettingsLockFile = "vestor.lock";
// A settings file is a few hundred bytes; anything much larger is not one.
constexpr size_t kSettingsFileLimit = 64 * 1024;

// Start-up, before the files are read: takes the folder for this run. When another VESTOR
// holds it, the settings become read-only and start-up says so.
void begin_settings_session(Vestor& v);

// Reads "vestor.cfg"; a file that is missing or does not read completely is replaced by one
// holding the defaults (the filter thresholds keep what was read or what they were).
void load_main_settings(Vestor& v);
// Rewrites "vestor.cfg" from the current settings. Returns true when the file now holds them;
// a file that cannot be written is said on the prompt line (before the screen is up, on row
// 42 at start-up).
bool save_main_settings(Vestor& v);

// Reads "vestor.ini"; both ports get their defaults and the file is rewritten when it is
// missing or its two port lines do not read completely. The device lines are kept either way.
void load_port_settings(Vestor& v);
// Reads only the COM number to device lines of "vestor.ini" and writes nothing; false when
// there is no file to read (the mapping keeps its defaults).
bool load_device_mapping(Vestor& v);
// Rewrites "vestor.ini" from the current port settings, device mapping and factory test
// confirmation word.
bool save_port_settings(Vestor& v);
// Reads only the COM number to device lines and the NMEA reading line of "vestor.ini", if it
// can be read; nothing is written (for showing the mapping without starting the program, and
// for the batch extraction).
void read_device_mapping(Vestor& v);

// Writes what start-up found wrong with the settings files on row 42 (after the screen is
// painted); nothing when all was well.
void show_settings_notices(Vestor& v);

// The texts of the files for the current settings, and reading settings from such a text.
// Reading returns true when the text read completely (what a partial read keeps is as for
// the files).
std::string main_settings_text(const Vestor& v);
bool read_main_settings_text(Vestor& v, const std::string& text);
std::string port_settings_text(Vestor& v);
bool read_port_settings_text(Vestor& v, const std::string& text);
