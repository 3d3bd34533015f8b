// The two settings files in the working folder: "vestor.cfg" (protocol, datum, UTC offset,
// speed units, colours, reference position, solution filter) and "vestor.ini" (the GPS and
// RTCM line settings, then the COM number to device lines, then the network source lines).
#pragma once

struct Vestor;

constexpr const char* kMainSettingsFile = "vestor.cfg";
constexpr const char* kPortSettingsFile = "vestor.ini";

// Reads "vestor.cfg"; a file that is missing or does not read completely is replaced by one
// holding the defaults (the filter thresholds keep what was read or what they were).
void load_main_settings(Vestor& v);
// Rewrites "vestor.cfg" from the current settings; silently nothing when it cannot be created.
void save_main_settings(Vestor& v);

// Reads "vestor.ini"; both ports get their defaults and the file is rewritten when it is
// missing or its two port lines do not read completely. The device lines are kept either way.
void load_port_settings(Vestor& v);
// Reads only the COM number to device lines of "vestor.ini" and writes nothing; false when
// there is no file to read (the mapping keeps its defaults).
bool load_device_mapping(Vestor& v);
// Rewrites "vestor.ini" from the current port settings and device mapping.
void save_port_settings(Vestor& v);
// Reads only the COM number to device lines of "vestor.ini", if it can be read; nothing is
// written (for showing the mapping without starting the program).
void read_device_mapping(Vestor& v);
