/*
 * Builds each message as a Draft of 16-bit words addressed by frame word number and returns its
 * data words alone. The encoders start with the same header, read the epoch without changing it
 * and leave the words they skip at zero. Physical values pass through small rounding helpers that
 * scale them to integers, of which only s16 clamps. set_ports works the other way, taking the
 * words of a command into the stored port settings that encode_sim_1130 later reports.
 */
#include "sim/talvex_messages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "binproto/nav_records.h"
#include "binproto/word_access.h"

namespace {

// A message under construction, addressed by frame word numbers: word 6 is the first data
// word, so the array holds frame words 1 ... 5+N and the data are its tail.
struct Draft {
  // Zero-filled, so a skipped word goes out as 0. Draft d(49) holds 54 words, and data() returns
  // the last 49, from frame word 6 on.
  explicit Draft(int data_words) : words(static_cast<size_t>(5 + data_words), 0) {}
  std::vector<uint16_t> words;
  FrameSpan frame() { return FrameSpan(words); }
  std::vector<uint16_t> data() const { return {words.begin() + 5, words.end()}; }
};

// The step through a 64-bit integer matters because converting a negative double straight to an
// unsigned type is undefined. Values outside 0-65535 wrap: 70000 would come out as 4464.
uint16_t u16(double v) { return static_cast<uint16_t>(static_cast<int64_t>(std::lround(v))); }
// Also serves signed fields, since the mask keeps the two's complement bits: a height of -1.5 m,
// scaled to -150, goes out as 0xFFFFFF6A.
uint32_t u32(double v) {
  return static_cast<uint32_t>(static_cast<int64_t>(std::llround(v)) & 0xFFFFFFFFll);
}
// Saturates instead of wrapping, so an extreme value keeps its sign: 40000 goes out as 32767.
uint16_t s16(double v) {
  long r = std::lround(v);
  if (r > 32767) r = 32767;
  if (r < -32768) r = -32768;
  return static_cast<uint16_t>(static_cast<int16_t>(r));
}

// Fills words 6-8, which is why the messages' own fields start at word 9 or later.
void put_header(Draft& d, const SimEpoch& e) {
  put_long(e.time_tag, d.frame(), 6);
  put_word(e.sequence, d.frame(), 8);
}

// Takes five words from `week_word`: one for the week and two each for the seconds and
// nanoseconds. Started at 10 it ends at 14, just before the first channel of 1002.
void put_gps_time(Draft& d, const SimEpoch& e, int week_word) {
  put_word(e.week, d.frame(), week_word);
  put_long(e.seconds_of_week, d.frame(), week_word + 1);
  put_long(e.nanoseconds, d.frame(), week_word + 3);
}

constexpr double kDeg = std::numbers::pi / 180.0;

// Angles in 10^-4 rad as signed 16-bit words: azimuths past 180 degrees go out negative.
uint16_t angle_1e4(double degrees) {
  double rad = degrees * kDeg;
  // A signed word in this scale ends at 3.2767 rad, too little for a full circle: 270 degrees is
  // 4.7124 rad, becomes -1.5708 and goes out as -15708.
  if (rad > std::numbers::pi) rad -= 2.0 * std::numbers::pi;
  return s16(rad * 1e4);
}

void put_text(Draft& d, int first_word, const char* text) {
  // Up to 20 characters, the rest zero: the words need no terminator.
  char field[20] = {};
  std::memcpy(field, text, ::strnlen(text, sizeof field));
  // The first character of each pair sits in the low byte, so "12" becomes the word 0x3231.
  for (int i = 0; i < 10; ++i) {
    auto lo = static_cast<uint8_t>(field[2 * i]);
    auto hi = static_cast<uint8_t>(field[2 * i + 1]);
    put_word(static_cast<uint16_t>(lo | (hi << 8)), d.frame(), first_word + i);
  }
}

}  // namespace

std::vector<uint16_t> encode_sim_1000(const SimEpoch& e) {
  Draft d(49);
  put_header(d, e);
  put_word(e.sequence, d.frame(), 9);
  put_word(e.invalid_flags, d.frame(), 10);
  put_word(e.type_flags, d.frame(), 11);
  put_word(e.sats_used, d.frame(), 12);
  put_word(0, d.frame(), 13);
  const int week = kLayout1000.gps_week;
  put_gps_time(d, e, week);
  // The date starts at offset 5 because put_gps_time has filled the five words before it.
  put_word(static_cast<uint16_t>(e.utc_day), d.frame(), week + 5);
  put_word(static_cast<uint16_t>(e.utc_month), d.frame(), week + 6);
  put_word(static_cast<uint16_t>(e.utc_year), d.frame(), week + 7);
  put_word(static_cast<uint16_t>(e.utc_hour), d.frame(), week + 8);
  put_word(static_cast<uint16_t>(e.utc_minute), d.frame(), week + 9);
  put_word(static_cast<uint16_t>(e.utc_second), d.frame(), week + 10);
  // Without a fix words 27-38 stay zero, and the flags in word 10 tell the reader not to use them.
  if (e.have_fix) {
    // Radians times 10^8 fit a signed 32-bit field even at 180 degrees (314159265); 45 degrees
    // goes out as 78539816.
    put_long(u32(e.fix.latitude_deg * kDeg * 1e8), d.frame(), 27);
    put_long(u32(e.fix.longitude_deg * kDeg * 1e8), d.frame(), 29);
    put_long(u32(e.fix.height_m * 100.0), d.frame(), 31);
    put_word(s16(e.geoid_separation_m * 100.0), d.frame(), 33);
    put_long(u32(e.fix.speed_mps * 100.0), d.frame(), 34);
    put_word(u16(e.fix.course_rad * 1000.0), d.frame(), 36);
    put_word(s16(e.magnetic_variation_rad * 1e4), d.frame(), 37);
    put_word(s16(e.fix.climb_mps * 100.0), d.frame(), 38);
  }
  put_word(0, d.frame(), 39);  // WGS 84
  const int errors = kLayout1000.errors;
  // Sent with or without a fix. The block takes 15 words, the velocity error being its only single
  // one, so `errors` may be at most 40 for it to end within word 54.
  put_long(u32(e.ehpe_m * 100.0), d.frame(), errors);
  put_long(u32(e.evpe_m * 100.0), d.frame(), errors + 2);
  put_long(u32(e.ete_m * 100.0), d.frame(), errors + 4);
  put_word(u16(e.ehve_mps * 100.0), d.frame(), errors + 6);
  put_long(u32(e.clock_bias_m * 100.0), d.frame(), errors + 7);
  put_long(u32(e.clock_bias_sigma_m * 100.0), d.frame(), errors + 9);
  put_long(u32(e.clock_drift_mps * 100.0), d.frame(), errors + 11);
  put_long(u32(e.clock_drift_sigma_mps * 100.0), d.frame(), errors + 13);
  return d.data();
}

std::vector<uint16_t> encode_sim_1002(const SimEpoch& e) {
  Draft d(45);
  put_header(d, e);
  put_word(e.sequence, d.frame(), 9);
  put_gps_time(d, e, 10);
  // Idle channels are written too, because a row's position is its channel number. Twelve rows of
  // three words fill 15-50, the end of the draft.
  for (int c = 0; c < kSimChannels; ++c) {
    const SimChannel& ch = e.channels[static_cast<size_t>(c)];
    put_word(ch.status, d.frame(), 15 + 3 * c);
    put_word(ch.prn, d.frame(), 16 + 3 * c);
    put_word(ch.cn0, d.frame(), 17 + 3 * c);
  }
  return d.data();
}

std::vector<uint16_t> encode_sim_1003(const SimEpoch& e) {
  Draft d(45);
  put_header(d, e);
  // Dilutions go out in hundredths, 1.25 as 125, so the field holds at most 655.35.
  put_word(u16(e.dops.gdop * 100.0), d.frame(), 9);
  put_word(u16(e.dops.pdop * 100.0), d.frame(), 10);
  put_word(u16(e.dops.hdop * 100.0), d.frame(), 11);
  put_word(u16(e.dops.vdop * 100.0), d.frame(), 12);
  put_word(u16(e.dops.tdop * 100.0), d.frame(), 13);
  put_word(static_cast<uint16_t>(e.visible_count), d.frame(), 14);
  // The second bound keeps the rows inside the draft, whose last word is 50.
  for (int k = 0; k < e.visible_count && k < kSimChannels; ++k) {
    const SimVisible& s = e.visible[static_cast<size_t>(k)];
    put_word(s.prn, d.frame(), 15 + 3 * k);
    put_word(angle_1e4(s.azimuth_deg), d.frame(), 16 + 3 * k);
    put_word(angle_1e4(s.elevation_deg), d.frame(), 17 + 3 * k);
  }
  return d.data();
}

std::vector<uint16_t> encode_sim_1005(const SimEpoch& e) {
  Draft d(19);
  put_header(d, e);
  put_word(0x0001, d.frame(), 9);  // healthy, enabled
  put_word(e.station_id, d.frame(), 10);
  put_word(e.correction_age, d.frame(), 11);
  int n = 0;
  for (const SimChannel& ch : e.channels) {
    // Unlike 1002, corrected satellites are packed from word 13 without gaps, so an entry's
    // position says nothing about its channel.
    if (!(ch.status & kChannelCorrected) || n == kSimChannels) continue;
    // Satellite number in bits 0-5; E, C and U (bits 6, 7, 8) for a corrected satellite in use.
    uint16_t entry = static_cast<uint16_t>((ch.prn & 0x3F) | 0x01C0);
    // Satellite 14 gives 0x01CE.
    put_word(entry, d.frame(), 13 + n);
    ++n;
  }
  // Written last because the count is known only after the loop.
  put_word(static_cast<uint16_t>(n), d.frame(), 12);
  return d.data();
}

std::vector<uint16_t> encode_sim_1011(const SimEpoch& e) {
  Draft d(53);
  put_header(d, e);
  // Each text field takes ten words, so the starts are ten apart; the last ten words, 49-58, stay
  // zero.
  put_text(d, 9, "12");
  put_text(d, 19, "SIM 1.00");
  put_text(d, 29, "2024-03-01");
  put_text(d, 39, "DGPS");
  return d.data();
}

std::vector<uint16_t> encode_sim_1012(const SimEpoch& e, const SimUserSettings& s) {
  Draft d(16);
  put_header(d, e);
  // Settings go out in the units they are stored in, without scaling. The 32-bit ones take two
  // words, hence the jumps from 13 to 15 and from 17 to 19.
  put_word(s.enable_bits, d.frame(), 9);
  put_word(s.cold_start_timeout_s, d.frame(), 10);
  put_word(s.dgps_timeout_s, d.frame(), 11);
  put_word(s.elevation_mask_mrad, d.frame(), 12);
  put_long(s.selected_satellites, d.frame(), 13);
  put_word(s.validity_flags, d.frame(), 15);
  put_word(s.minimum_satellites, d.frame(), 16);
  put_long(s.max_ehpe_cm, d.frame(), 17);
  put_long(s.max_evpe_cm, d.frame(), 19);
  put_word(s.platform, d.frame(), 21);
  return d.data();
}

// Word 17 is derived from the running time, not counted: whole seconds times 960, cut to 16 bits.
// 2500 ms gives 1920, and 69 s wraps round to 704.
std::vector<uint16_t> encode_sim_1100(const SimEpoch& e) {
  Draft d(14);
  put_header(d, e);
  // Words 9-16: no failures; 17-18 bytes received on each port; 19 version x 100.
  put_word(static_cast<uint16_t>(e.time_tag / 1000 * 960), d.frame(), 17);
  put_word(0, d.frame(), 18);
  put_word(100, d.frame(), 19);
  return d.data();
}

std::vector<uint16_t> encode_sim_1108(const SimEpoch& e) {
  Draft d(15);
  put_header(d, e);
  // Seconds since UTC midnight: 12:00:05 gives 43205.
  uint32_t seconds = static_cast<uint32_t>(e.utc_hour * 3600 + e.utc_minute * 60 + e.utc_second);
  put_long(seconds, d.frame(), 14);
  put_word(e.have_fix ? 0x0001 : 0x0000, d.frame(), 19);  // valid once navigating
  return d.data();
}

std::vector<uint16_t> encode_sim_1117(const SimEpoch& e, uint16_t percent) {
  Draft d(4);
  put_header(d, e);
  put_word(percent, d.frame(), 9);
  return d.data();
}

void set_ports(SimPorts& ports, const std::vector<uint16_t>& data_1330) {
  // Index 0 is frame word 6, so the flags of word 7 are at index 1 and the ports at 2 and 8. A
  // message too short for both ports is ignored whole, even if it marks only one valid.
  if (data_1330.size() < 14) return;
  auto copy = [&](SimPortWords& port, size_t first) {
    std::copy_n(data_1330.begin() + static_cast<std::ptrdiff_t>(first), port.size(), port.begin());
  };
  // A port whose bit is clear keeps its earlier settings.
  if (data_1330[1] & 0x0001) copy(ports.host, 2);
  if (data_1330[1] & 0x0002) copy(ports.aux, 8);
}

std::vector<uint16_t> encode_sim_1130(const SimEpoch& e, const SimPorts& ports) {
  Draft d(15);
  put_header(d, e);
  // Both ports keep the word order of 1330, so what was set reads back unchanged: host in words
  // 9-14, auxiliary in 15-20.
  for (size_t k = 0; k < 6; ++k) {
    put_word(ports.host[k], d.frame(), 9 + static_cast<int>(k));
    put_word(ports.aux[k], d.frame(), 15 + static_cast<int>(k));
  }
  return d.data();
}

std::vector<uint16_t> encode_sim_1135(const SimEpoch& e, uint8_t identifier, uint8_t satellite) {
  Draft d(4);
  put_header(d, e);
  // Two bytes share the word, the identifier in the low one: identifier 2 and satellite 5 give
  // 0x0502.
  put_word(static_cast<uint16_t>(identifier | (satellite << 8)), d.frame(), 9);
  return d.data();
}

std::vector<uint16_t> encode_sim_1136(const SimEpoch& e) {
  Draft d(12);
  put_header(d, e);
  put_long(0x00000000, d.frame(), 10);  // almanac failures
  put_long(0x00000000, d.frame(), 12);  // failures
  put_long(0xFFFFFFFF, d.frame(), 14);  // almanac of every satellite stored
  put_long(0x0000003F, d.frame(), 16);
  return d.data();
}

std::vector<uint16_t> encode_sim_1170(const SimEpoch& e) {
  Draft d(6);
  put_header(d, e);
  put_word(e.have_fix ? 0x0001 : 0x0000, d.frame(), 9);  // R while navigating
  put_word(0, d.frame(), 10);  // heading rate and steering: straight on
  put_word(0, d.frame(), 11);
  return d.data();
}

std::vector<uint16_t> encode_sim_1171(const SimEpoch& e) {
  Draft d(6);
  put_header(d, e);
  // The same speed in two scales, 15.2 m/s as 1520 here and 152 in the next word. Neither waits
  // for a fix; word 11 tells whether there is one.
  put_word(s16(e.fix.speed_mps * 100.0), d.frame(), 9);
  put_word(u16(e.fix.speed_mps * 10.0), d.frame(), 10);  // odometer counts in the last second
  put_word(e.have_fix ? 0x0001 : 0x0000, d.frame(), 11);
  return d.data();
}

std::vector<uint16_t> encode_sim_1190(const SimEpoch& e) {
  Draft d(7);
  put_header(d, e);
  // Only the header changes from one reply to the next; the error words are constants.
  put_word(5, d.frame(), 9);  // user error
  put_word(0, d.frame(), 10);
  put_word(0, d.frame(), 11);
  put_word(0, d.frame(), 12);
  return d.data();
}
