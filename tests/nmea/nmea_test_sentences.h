// Sentences for the NMEA tests: a body with its '$', checksum and CR LF, and a rig that feeds
// them to the collector with the counter table on screen.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "counters/counter_lists.h"
#include "nmea/nmea_collector.h"
#include "rig/rig.h"
#include "shell/screen_layout.h"

// "$" + body + "*" + the two upper-case digits of the exclusive-or of the body + CR LF.
inline std::string nmea(std::string_view body) {
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02X", sum);
  return "$" + std::string(body) + "*" + digits + "\r\n";
}

struct NmeaRig : Rig {
  explicit NmeaRig(std::vector<std::string> args = {"-C1TN"}) {
    start(std::move(args));
    v.shell.menu_shown = false;  // the counter table occupies the menu area
    clear_menu_area(v);
  }
  void feed(std::string_view bytes) {
    for (char c : bytes) consume_nmea_byte(v, static_cast<uint8_t>(c));
  }
  uint32_t count(std::string_view name) { return *nmea_counter(v.display, name); }
  std::string prompt() { return text(43, 1, 79); }
};
