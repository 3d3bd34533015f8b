#include "nmea/nmea_dispatch.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "console/seen_painting.h"
#include "console/status_fields.h"
#include "console/text_format.h"
#include "counters/counter_lists.h"
#include "counters/counter_table.h"
#include "nmea/nmea_handlers.h"
#include "shown/position_offsets.h"
#include "vestor.h"

namespace {

// In the order names are compared; the first match handles the sentence.
constexpr auto kSentences = std::to_array<NmeaSentenceRow>({
    {"GPALM", "ALM", nullptr},
    {"GPGGA", "GGA", handle_gga},
    {"GPGLL", "GLL", handle_gll},
    {"GPGSA", "GSA", handle_gsa},
    {"GPGSV", "GSV", handle_gsv},
    {"GPRMC", "RMC", handle_rmc},
    {"GPVTG", "VTG", handle_vtg},
    {"GPZDA", "ZDA", handle_zda},
    {"PTQXALT", "ALT", handle_alt},
    {"PTQXBIT", "BIT", handle_bit},
    {"PTQXCOM", "COM", handle_com},
    {"PTQXDGP", "DGP", handle_dgp},
    {"PTQXZCH", "ZCH", handle_zch},
    {"PTQXERR", "ERR", handle_err},
    {"PTQXRID", "RID", nullptr},
});

constexpr bool names_distinct() {
  for (size_t i = 0; i < kSentences.size(); ++i)
    for (size_t j = i + 1; j < kSentences.size(); ++j)
      if (kSentences[i].name == kSentences[j].name) return false;
  return true;
}
static_assert(names_distinct(), "each sentence name has one row");

bool passes_filter(const Vestor& v) {
  const NmeaSolution& s = v.nmea.solution;
  const SolutionFilter& f = v.config.filter;
  return s.fix_quality >= f.quality && s.hdop <= f.hdop && s.satellites_used >= f.sats;
}

void write_extraction_line(Vestor& v) {
  NmeaSolution& s = v.nmea.solution;
  ShellState& sh = v.shell;
  if (!sh.xtract || sh.extraction_file == nullptr || sh.message_id != "LLA") return;
  if (s.time_of_day == s.last_extracted_time) return;
  s.last_extracted_time = s.time_of_day;
  // The latitude and longitude are magnitudes already, so the remove-sign option changes
  // nothing here.
  // "%16.9f \t%10.6f \t%11.6f \t%9.2f \t%10.2f \t%11.2f \t%9.2f\n"
  const FixedField fields[] = {{s.time_of_day, 16, 9}, {s.longitude, 10, 6}, {s.latitude, 11, 6},
                               {s.height, 9, 2},       {s.east, 10, 2},      {s.north, 11, 2},
                               {s.up, 9, 2}};
  write_fixed_fields(sh.extraction_file, fields, " \t", "\n");
}

void paint_filter_status(Vestor& v) { show_filter_status(v, v.nmea.seen.filter_on); }

void closing_steps(Vestor& v) {
  update_nmea_offsets(v);
  ++v.shell.total_solutions;
  bool pass = passes_filter(v);
  v.nmea.filtered = !pass;
  if (pass) {
    ++v.shell.accepted_solutions;
    write_extraction_line(v);
  }
  // Shown for every sentence: only the latest can be seen.
  if (!v.shell.raw_byte_view) {
    v.nmea.seen.filter_on = v.nmea.filtered;
    paint_when_seen(v, paint_filter_status);
  }
  mark_counter_table(v);
}

}  // namespace

int nmea_talker_index(std::string_view name) {
  // GP first: the index of a talker's GSV sequence in the relaxed reading.
  static constexpr std::string_view kTalkers[kNmeaTalkers] = {"GP", "GN", "GL", "GA",
                                                              "GB", "BD", "GQ", "GI"};
  if (name.size() != 5) return -1;
  for (int i = 0; i < kNmeaTalkers; ++i)
    if (name.substr(0, 2) == kTalkers[i]) return i;
  return -1;
}

void update_nmea_offsets(Vestor& v) {
  NmeaSolution& s = v.nmea.solution;
  const ConfigState& c = v.config;
  // Most sentences bring no new position: the offsets of the last one stand (compared to the
  // bit, so that a zero's sign is kept as the computation would give it).
  const std::array<double, 6> from{s.signed_latitude, s.signed_longitude, s.height,
                                   c.reference_latitude, c.reference_longitude, c.reference_height};
  if (s.offsets_known && std::memcmp(from.data(), s.offsets_from.data(), sizeof from) == 0) return;
  s.offsets_from = from;
  s.offsets_known = true;
  offsets_from_reference(v, s.signed_latitude, s.signed_longitude, s.height, s.east, s.north,
                         s.up);
}

void dispatch_nmea_sentence(Vestor& v, char* text, int length) {
  NmeaFields fields;
  split_nmea_fields(text, length, fields);
  std::string_view name = fields[0];
  std::array<char, 5> as_gp{};
  if (v.nmea.relaxed && nmea_talker_index(name) > 0) {
    // relaxed: a GNSS talker's sentence is handled and counted as the GP one
    as_gp = {'G', 'P', name[2], name[3], name[4]};
    name = std::string_view(as_gp.data(), as_gp.size());
  }
  for (const NmeaSentenceRow& row : kSentences) {
    if (name != row.name) continue;
    count_nmea_frame(v, row.label);
    if (row.handler != nullptr) row.handler(v, fields);
    break;
  }
  closing_steps(v);
}
