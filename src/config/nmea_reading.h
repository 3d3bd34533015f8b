// How NMEA sentences are read: as the receivers send them (the default), or relaxed, for logs
// written by loggers, phones and other programs. The option "--nmea-relaxed" turns the
// relaxed reading on and "--nmea-relaxed=off" turns it off; either is kept in "vestor.ini" as
// the line "NMEA RELAXED" (present: on) for later runs.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct Vestor;

enum class NmeaReadingOption { NotOurs, Good, Bad };

// Whether `arg` is the option, and a well-formed one ("--nmea-relaxed", "=on" or "=off").
NmeaReadingOption check_nmea_reading_option(const std::string& arg);
// Applies the last such option of `args`; true when it changed what "vestor.ini" keeps.
bool apply_nmea_reading_option(Vestor& v, const std::vector<std::string>& args);

// The line anywhere in the file turns the relaxed reading on; a file without it leaves it off.
void read_nmea_reading_line(Vestor& v, std::FILE* f);
void write_nmea_reading_line(const Vestor& v, std::FILE* f);

// The line of the settings listing of --help.
std::string nmea_reading_listing(const Vestor& v);
