/*
 * Keeps v.nmea.relaxed in step with the command line and "vestor.ini". Reading the file overwrites
 * the flag, so options take effect only when applied after it.
 */
#include "config/nmea_reading.h"

#include <cstring>

#include "vestor.h"

namespace {

constexpr const char* kOption = "--nmea-relaxed";
constexpr const char* kLine = "NMEA RELAXED";

// 1 on, 0 off, -1 not the option or not a value it takes.
int option_value(const std::string& arg) {
  if (arg == kOption || arg == std::string(kOption) + "=on") return 1;
  if (arg == std::string(kOption) + "=off") return 0;
  return -1;
}

}  // namespace

NmeaReadingOption check_nmea_reading_option(const std::string& arg) {
  if (option_value(arg) >= 0) return NmeaReadingOption::Good;
  // Only text after an equals sign makes a malformed option: "--nmea-relaxed=yes" is Bad, but
  // "--nmea-relaxedx" is NotOurs.
  if (arg.rfind(std::string(kOption) + "=", 0) == 0) return NmeaReadingOption::Bad;
  return NmeaReadingOption::NotOurs;
}

bool apply_nmea_reading_option(Vestor& v, const std::vector<std::string>& args) {
  const bool before = v.nmea.relaxed;
  for (size_t i = 1; i < args.size(); ++i)
    if (int on = option_value(args[i]); on >= 0) v.nmea.relaxed = on == 1;
  // Compares end states: starting from off, "=on" followed by "=off" returns false.
  return v.nmea.relaxed != before;
}

void read_nmea_reading_line(Vestor& v, std::FILE* f) {
  // Earlier readers of the same stream may have left it at its end.
  std::rewind(f);
  char line[512];
  v.nmea.relaxed = false;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    size_t n = std::strcspn(line, "\r\n");
    // The whole line must match, case included; a trailing space prevents it.
    if (std::string(line, n) == kLine) v.nmea.relaxed = true;
  }
}

void write_nmea_reading_line(const Vestor& v, std::FILE* f) {
  // Off is stored as no line, which the reader's reset relies on.
  if (v.nmea.relaxed) std::fprintf(f, "%s\n", kLine);
}

std::string nmea_reading_listing(const Vestor& v) {
  return v.nmea.relaxed
             ? "\nNMEA sentences (kept in vestor.ini): relaxed (--nmea-relaxed): LF or CR alone\n"
               "  ends a sentence, GN GL GA GB BD GQ GI talkers read as GP, lower-case checksums\n"
             : "\nNMEA sentences (kept in vestor.ini): as the receivers send them (CR LF, GP)\n";
}
