/*
 * Maps caller-supplied words to the enums of SimOptions and tells whether a chosen combination can
 * be played, with no state kept between calls.
 */
#include "sim/sim_options.h"

#include <strings.h>

bool sim_supports(const SimOptions& options) {
  // Both families in both formats.
  return options.format == SimFormat::Binary || options.format == SimFormat::Nmea;
}

bool parse_sim_family(const std::string& word, SimFamily& family) {
  if (strcasecmp(word.c_str(), "talvex") == 0) {
    family = SimFamily::Talvex;
    return true;
  }
  if (strcasecmp(word.c_str(), "korvane") == 0) {
    family = SimFamily::Korvane;
    return true;
  }
  // An unmatched word leaves `family` untouched, so a default set beforehand survives.
  return false;
}

bool parse_sim_format(const std::string& word, SimFormat& format) {
  if (strcasecmp(word.c_str(), "binary") == 0) {
    format = SimFormat::Binary;
    return true;
  }
  if (strcasecmp(word.c_str(), "nmea") == 0) {
    format = SimFormat::Nmea;
    return true;
  }
  return false;
}
