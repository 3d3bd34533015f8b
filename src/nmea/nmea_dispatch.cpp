#include "nmea/nmea_dispatch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "console/seen_painting.h"
#include "console/status_fields.h"
#include "console/text_format.h"
#include "counters/counter_lists.h"
#include "counters/counter_table.h"
#include "host/ordered_writer.h"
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

// A name of up to seven characters as one number (its characters and its length), so that a
// sentence's name is matched to its row by comparing numbers; 0 for a longer name, which no
// row has.
constexpr uint64_t name_key(std::string_view name) {
  if (name.size() > 7) return 0;
  uint64_t key = name.size();
  for (size_t i = 0; i < name.size(); ++i)
    key |= uint64_t{static_cast<unsigned char>(name[i])} << (8 * (i + 1));
  return key;
}

// Each row's name key and counter slot, worked out at compile time.
struct RowKey {
  uint64_t key;
  int counter_slot;
};
constexpr auto kRowKeys = [] {
  std::array<RowKey, kSentences.size()> keys{};
  for (size_t i = 0; i < kSentences.size(); ++i)
    keys[i] = {name_key(kSentences[i].name), nmea_counter_slot(kSentences[i].label)};
  return keys;
}();
static_assert(std::all_of(kRowKeys.begin(), kRowKeys.end(),
                          [](const RowKey& r) { return r.key != 0 && r.counter_slot >= 0; }),
              "each row's name has a key and its label a counter");

// An "LLA" line: time of day, longitude, latitude, height and the offsets from the reference,
// "%16.9f \t%10.6f \t%11.6f \t%9.2f \t%10.2f \t%11.2f \t%9.2f\n".
struct LlaLine {
  double time_of_day, longitude, latitude, height, east, north, up;
};

struct LlaFields {
  FixedField fields[7];
  explicit LlaFields(const LlaLine& l)
      : fields{{l.time_of_day, 16, 9}, {l.longitude, 10, 6}, {l.latitude, 11, 6},
               {l.height, 9, 2},       {l.east, 10, 2},      {l.north, 11, 2},
               {l.up, 9, 2}} {}
};

size_t format_lla_line(const void* record, char* out, size_t size) {
  LlaLine l;
  std::memcpy(&l, record, sizeof l);
  return format_fixed_fields(out, size, LlaFields(l).fields, " \t", "\n");
}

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
  // The signed latitude and longitude, as the binary protocols write them and as the offsets
  // beside them are computed from (the solution state keeps their magnitudes for the screen);
  // the remove-sign option writes the magnitudes. The line goes to the extraction file's
  // pipeline, which formats it off this thread in its place among the file's other writes; a
  // file without one is written here.
  const double longitude = sh.remove_sign ? s.longitude : s.signed_longitude;
  const double latitude = sh.remove_sign ? s.latitude : s.signed_latitude;
  const LlaLine line{s.time_of_day, longitude, latitude, s.height, s.east, s.north, s.up};
  if (OrderedWriter* w = sh.extraction_writer.get()) {
    w->append_job(format_lla_line, line);
    return;
  }
  write_fixed_fields(sh.extraction_file, LlaFields(line).fields, " \t", "\n");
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
  // Up to a NUL byte a damaged name may hold, as the handlers read it (a row's name is
  // shorter than eight characters, and holds none).
  std::string_view name = fields.view(0);
  bool cut = name.size() > 7;
  for (char c : name) cut = cut || c == '\0';
  if (cut) name = std::string_view(fields[0]);
  std::array<char, 5> as_gp{};
  if (v.nmea.relaxed && nmea_talker_index(name) > 0) {
    // relaxed: a GNSS talker's sentence is handled and counted as the GP one
    as_gp = {'G', 'P', name[2], name[3], name[4]};
    name = std::string_view(as_gp.data(), as_gp.size());
  }
  const uint64_t key = name_key(name);
  for (size_t i = 0; key != 0 && i < kRowKeys.size(); ++i) {
    if (kRowKeys[i].key != key) continue;
    ++v.display.nmea[static_cast<size_t>(kRowKeys[i].counter_slot)];
    if (kSentences[i].handler != nullptr) kSentences[i].handler(v, fields);
    break;
  }
  closing_steps(v);
}
