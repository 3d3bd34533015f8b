/*
 * Plays the NMEA side of the simulated receiver, in both directions. Each second append_nmea_epoch
 * sends the sentences queried since the last call and then those whose log is due, all formatted
 * through emit from the epoch. Incoming bytes are gathered into a line by read_nmea_command_byte;
 * a finished line is checked, split and carried out, which changes the logs, queues a query or
 * returns an action for the caller. NmeaSimState joins the two paths, so the effect of a log
 * command or query shows at the next epoch. nmea_sim_start must set the default logs first.
 */
#include "sim/nmea_receiver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "nmea/nmea_sentences.h"
#include "sim/talvex_messages.h"

namespace {

constexpr double kKnotsPerMetrePerSecond = 1.9438444924406;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr size_t kLongestCommand = 82;  // an NMEA sentence's limit, with CR LF

struct SentenceName {
  SimSentence which;
  const char* id;  // as queried and logged
};

// The order must be that of the SimSentence values: log_control uses a position in this table as
// an index into logs, while log_of and append_nmea_epoch index logs by the enum value.
constexpr std::array<SentenceName, kSimSentenceCount> kNames{{
    {SimSentence::Gga, "GGA"}, {SimSentence::Gll, "GLL"}, {SimSentence::Gsa, "GSA"},
    {SimSentence::Gsv, "GSV"}, {SimSentence::Rmc, "RMC"}, {SimSentence::Vtg, "VTG"},
    {SimSentence::Zda, "ZDA"}, {SimSentence::Zch, "ZCH"}, {SimSentence::Dgp, "DGP"},
    {SimSentence::Rid, "RID"}, {SimSentence::Com, "COM"}, {SimSentence::Alt, "ALT"},
    {SimSentence::Bit, "BIT"},
}};

// Returns the position in kNames, or -1 for an unknown ID. The match is exact, so lower case is
// not found.
int index_of(std::string_view id) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (id == kNames[i].id) return static_cast<int>(i);
  return -1;
}

NmeaSimLog& log_of(NmeaSimState& s, SimSentence which) {
  return s.logs[static_cast<size_t>(which)];
}

// snprintf cuts the result at 159 characters, so longer sentences are put together from several
// calls.
std::string text(const char* format, auto... values) {
  char buf[160];
  std::snprintf(buf, sizeof buf, format, values...);
  return buf;
}

// `body` runs from the '$' and carries no checksum or line end.
void append(std::vector<uint8_t>& out, const std::string& body) {
  std::string s = complete_nmea_sentence(body);
  out.insert(out.end(), s.begin(), s.end());
}

std::string utc_time(const SimEpoch& e) {
  return text("%02d%02d%02d.00", e.utc_hour, e.utc_minute, e.utc_second);
}

// ddmm.mmmm,N or dddmm.mmmm,E, counted in ten-thousandths of a minute so 60.0000 never shows.
std::string angle(double value, int degree_digits, char positive, char negative) {
  double magnitude = std::fabs(value);
  // Rounding the whole angle once, before the split, carries into the degrees: 33.9999999 becomes
  // 20400000 units and prints 3400.0000. 33.5 becomes 20100000 units, 33 degrees and 30.0000
  // minutes, printed as 3330.0000.
  auto units = static_cast<long long>(std::llround(magnitude * 600000.0));
  long long degrees = units / 600000;
  double minutes = static_cast<double>(units % 600000) / 10000.0;
  return text("%0*lld%07.4f,%c", degree_digits, degrees, minutes, value < 0 ? negative : positive);
}

std::string position(const SimEpoch& e) {
  // Three commas keep the four fields, empty, so that the fields after the position stay in place.
  if (!e.have_fix) return ",,,";
  return angle(e.fix.latitude_deg, 2, 'N', 'S') + "," + angle(e.fix.longitude_deg, 3, 'E', 'W');
}

double course_deg(const SimEpoch& e) { return e.fix.course_rad * kDegreesPerRadian; }

void gga(const SimEpoch& e, std::vector<uint8_t>& out) {
  int quality = !e.have_fix ? 0 : (e.type_flags & kTypeDifferential) ? 2 : 1;
  std::string s = "$GPGGA," + utc_time(e) + "," + position(e) + text(",%d,%02d,", quality, e.sats_used);
  if (e.have_fix) {
    s += text("%.1f,%.1f,M,%.1f,M,", e.dops.hdop, e.fix.height_m - e.geoid_separation_m,
              e.geoid_separation_m);
    // Age and station are given only with corrections. Otherwise one comma leaves both fields
    // empty, and the branch without a fix keeps the same number of fields.
    if (quality == 2) s += text("%d,%04d", e.correction_age, e.station_id);
    else s += ",";
  } else {
    s += ",,M,,M,,";
  }
  append(out, s);
}

void gll(const SimEpoch& e, std::vector<uint8_t>& out) {
  append(out, "$GPGLL," + position(e) + "," + utc_time(e) + (e.have_fix ? ",A" : ",V"));
}

void gsa(const SimEpoch& e, std::vector<uint8_t>& out) {
  std::string s = text("$GPGSA,A,%d", e.have_fix ? 3 : 1);
  int listed = 0;
  for (const SimChannel& c : e.channels)
    if (c.status & kChannelUsed) s += text(",%02d", c.prn), ++listed;
  // The satellite list has 12 places. With 5 satellites used, seven commas follow, so the dilution
  // values stay in their fields.
  for (; listed < 12; ++listed) s += ",";
  if (e.have_fix)
    s += text(",%.1f,%.1f,%.1f", e.dops.pdop, e.dops.hdop, e.dops.vdop);
  else
    s += ",,,";
  append(out, s);
}

// 0 stands for a satellite without a valid measurement; gsv then leaves its signal field empty.
int snr_of(const SimEpoch& e, uint16_t prn) {
  for (const SimChannel& c : e.channels)
    if (c.prn == prn && (c.status & kChannelValid)) return c.cn0;
  return 0;
}

void gsv(const SimEpoch& e, std::vector<uint8_t>& out) {
  int count = e.visible_count;
  // Four satellites to a sentence, rounded up: 9 give 3 sentences, the last with one satellite.
  // With none in view one sentence still goes out to report the count 00.
  int messages = count == 0 ? 1 : (count + 3) / 4;
  for (int m = 0; m < messages; ++m) {
    std::string s = text("$GPGSV,%d,%d,%02d", messages, m + 1, count);
    for (int k = 4 * m; k < std::min(count, 4 * m + 4); ++k) {
      const SimVisible& sat = e.visible[static_cast<size_t>(k)];
      // Azimuth is reduced after rounding, because 359.7 rounds to 360 and has to be sent as 000.
      s += text(",%02d,%02d,%03d,", sat.prn, static_cast<int>(std::lround(sat.elevation_deg)),
                static_cast<int>(std::lround(sat.azimuth_deg)) % 360);
      int snr = snr_of(e, sat.prn);
      if (snr > 0) s += text("%02d", snr);
    }
    append(out, s);
  }
}

void rmc(const SimEpoch& e, std::vector<uint8_t>& out) {
  std::string s = "$GPRMC," + utc_time(e) + (e.have_fix ? ",A," : ",V,") + position(e);
  if (e.have_fix)
    s += text(",%.2f,%.1f,", e.fix.speed_mps * kKnotsPerMetrePerSecond, course_deg(e));
  else
    s += ",,,";
  // The date and variation are sent without a fix too. The variation is printed without its sign,
  // which the letter W or E carries.
  s += text("%02d%02d%02d,%.1f,%c", e.utc_day, e.utc_month, e.utc_year % 100,
            std::fabs(e.magnetic_variation_rad * kDegreesPerRadian),
            e.magnetic_variation_rad < 0 ? 'W' : 'E');
  append(out, s);
}

void vtg(const SimEpoch& e, std::vector<uint8_t>& out) {
  if (!e.have_fix) {
    append(out, "$GPVTG,,T,,M,,N,,K");
    return;
  }
  double mag = course_deg(e) - e.magnetic_variation_rad * kDegreesPerRadian;
  if (mag < 0) mag += 360.0;
  append(out, text("$GPVTG,%.1f,T,%.1f,M,%.2f,N,%.2f,K", course_deg(e), mag,
                   e.fix.speed_mps * kKnotsPerMetrePerSecond, e.fix.speed_mps * 3.6));
}

void zda(const SimEpoch& e, std::vector<uint8_t>& out) {
  append(out, "$GPZDA," + utc_time(e) +
                  text(",%02d,%02d,%04d,00,00", e.utc_day, e.utc_month, e.utc_year));
}

// Channel status digit: bit 0 acquired, bit 1 ephemeris, bit 2 measurement valid (its SNR is
// shown), bit 3 used in the solution.
void zch(const SimEpoch& e, std::vector<uint8_t>& out) {
  std::string s = "$PTQXZCH";
  for (const SimChannel& c : e.channels) {
    // A valid channel that has its ephemeris and is used adds up to 5 + 2 + 8, sent as F. An idle
    // channel still sends two empty fields, so a channel is known by its place.
    unsigned digit = 0;
    if (c.status & kChannelValid) digit |= 0x1 | 0x4;
    if (c.status & kChannelEphemeris) digit |= 0x2;
    if (c.status & kChannelUsed) digit |= 0x8;
    s += c.prn == 0 ? ",," : text(",%02d,%X", c.prn, digit);
  }
  append(out, s);
}

void dgp(const SimEpoch& e, std::vector<uint8_t>& out) {
  // A log sends this sentence only with corrections, but a query can ask for it at any time; the
  // status is then 0001.
  bool dgps = (e.type_flags & kTypeDifferential) != 0;
  unsigned status = dgps ? 0x0000 : 0x0001;
  // Bit 13 is set and the age fills the 13 bits below it: an age of 5 gives 2005 in hexadecimal.
  unsigned word = (1u << 13) | (e.correction_age & 0x1FFFu);
  append(out, text("$PTQXDGP,%04X,%04d,%04X,0,%d,%d,0000,0000,0000,0000,0000,000", status,
                   e.station_id, word, e.correction_age * 1000, 2000));
}

void emit(SimSentence which, SimFamily family, const SimEpoch& e, std::vector<uint8_t>& out) {
  switch (which) {
    case SimSentence::Gga: gga(e, out); break;
    case SimSentence::Gll: gll(e, out); break;
    case SimSentence::Gsa: gsa(e, out); break;
    case SimSentence::Gsv: gsv(e, out); break;
    case SimSentence::Rmc: rmc(e, out); break;
    case SimSentence::Vtg: vtg(e, out); break;
    case SimSentence::Zda: zda(e, out); break;
    case SimSentence::Zch: zch(e, out); break;
    case SimSentence::Dgp: dgp(e, out); break;
    case SimSentence::Rid:
      append(out, family == SimFamily::Talvex ? "$PTQXRID,TALVEX SIM,4.90" : "$PTQXRID,KORVANE SIM,4.90");
      break;
    case SimSentence::Com:
      append(out, family == SimFamily::Talvex ? "$PTQXCOM,A,4800,N,1,8," : "$PTQXCOM,A,4800,O,1,8,");
      break;
    case SimSentence::Alt:
      append(out, text("$PTQXALT,%.1f,M,%.1f,M", e.fix.height_m - e.geoid_separation_m,
                       e.geoid_separation_m));
      break;
    case SimSentence::Bit:
      append(out, "$PTQXBIT,0000,0000,0000,0000,0000,0000,0,0,120,0,4.90");
      break;
  }
}

bool due(const NmeaSimLog& log, int64_t second) {
  if (!log.on) return false;
  // Interval 0 means send once: due at the next epoch, after which append_nmea_epoch turns the log
  // off. Testing it here also keeps the remainder below from dividing by zero.
  if (log.interval == 0) return true;
  // Interval 5 with offset 2 is due at seconds 2, 7 and 12. The offset is reduced as well, so an
  // offset of 7 gives the same seconds.
  return second % log.interval == log.offset % log.interval;
}

// "$PTQXILOG,ID,flag,trigger,interval,offset" (TALVEX) or "$PTQXLOG,ID,flag,interval"
// (KORVANE): an empty flag or timing changes nothing; "???" with V stops every log.
void log_control(NmeaSimState& s, const std::vector<std::string>& f, bool talvex_form) {
  if (f.size() < 3) return;
  const std::string& id = f[1];
  const std::string& flag = f[2];
  if (id == "???") {
    if (flag == "V")
      for (NmeaSimLog& log : s.logs) log.on = false;
    return;
  }
  int i = index_of(id);
  // An unknown ID changes nothing, yet carry_out still counts the command as good.
  if (i < 0) return;
  NmeaSimLog& log = s.logs[static_cast<size_t>(i)];
  if (flag == "A") log.on = true;
  if (flag == "V") log.on = false;
  if (talvex_form) {
    if (f.size() >= 4 && f[3] == "U") log.interval = 1, log.offset = 0;
    // The timing needs all six fields, though the offset may be empty, which atoi reads as 0. An
    // interval that is no number also becomes 0 and so sends the sentence once.
    if (f.size() >= 6 && f[3] == "T" && !f[4].empty()) {
      log.interval = static_cast<uint16_t>(std::clamp(std::atoi(f[4].c_str()), 0, 3600));
      log.offset = static_cast<uint16_t>(std::clamp(std::atoi(f[5].c_str()), 0, 3600));
    }
  } else if (f.size() >= 4 && !f[3].empty()) {
    log.interval = static_cast<uint16_t>(std::clamp(std::atoi(f[3].c_str()), 0, 3600));
    log.offset = 0;
  }
}

std::vector<std::string> split(const std::string& body) {
  // Starting with one empty field means the result is never empty, so f[0] can be read without a
  // check. Two commas in a row give an empty field, which keeps the later positions right.
  std::vector<std::string> f(1);
  for (char c : body) {
    if (c == ',') f.emplace_back();
    else f.back() += c;
  }
  return f;
}

// A sentence from its '$' to before its CR: the checksum (when given) must match.
bool checked_body(const std::string& line, std::string& body) {
  size_t star = line.find('*');
  // Drops the '$' as well as the '*' and what follows, because the checksum covers only the
  // characters between them.
  body = line.substr(1, star == std::string::npos ? std::string::npos : star - 1);
  if (star == std::string::npos) return true;
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  return line.size() >= star + 3 &&
         std::strtoul(line.substr(star + 1, 2).c_str(), nullptr, 16) == sum;
}

// "3330.000" with its hemisphere letter as signed degrees; false when the field is not a
// number or names no hemisphere.
bool degrees_minutes(const std::string& field, const std::string& hemisphere, char negative,
                     double& degrees) {
  char* end = nullptr;
  double value = std::strtod(field.c_str(), &end);
  if (field.empty() || *end != '\0' || !std::isfinite(value) || hemisphere.size() != 1) return false;
  // The degrees are the digits above the hundreds: 3330.000 gives 33, and the remaining 30 minutes
  // add 0.5, so 33.5.
  double whole = std::floor(value / 100.0);
  degrees = whole + (value - whole * 100.0) / 60.0;
  if (hemisphere[0] == negative) degrees = -degrees;
  return true;
}

// Two digits each of "hhmmss" or "ddmmyy".
bool three_pairs(const std::string& field, int& a, int& b, int& c) {
  // Checking for six digits first means the stoi calls cannot throw on what a user typed.
  if (field.size() != 6 || field.find_first_not_of("0123456789") != std::string::npos) return false;
  a = std::stoi(field.substr(0, 2));
  b = std::stoi(field.substr(2, 2));
  c = std::stoi(field.substr(4, 2));
  return true;
}

// $PTQXINIT,V: field 4-7 latitude and longitude, 8 the altitude, 13 the time, 14 the date.
bool read_initialisation(const std::vector<std::string>& f, NmeaInitialisation& init) {
  // Clears what an earlier command left, since the caller's structure is reused. A part that fails
  // may still have written some values, so only the has_ flags tell which ones count.
  init = NmeaInitialisation{};
  // A field missing at the end reads as empty, which the parsers refuse, so a short command simply
  // supplies fewer parts.
  auto field = [&](size_t i) { return i < f.size() ? f[i] : std::string(); };
  int yy = 0;
  if (three_pairs(field(13), init.hour, init.minute, init.second) &&
      three_pairs(field(14), init.day, init.month, yy)) {
    init.has_time = true;
    // Two-digit years pivot at 80: 24 becomes 2024 and 96 becomes 1996.
    init.year = yy < 80 ? 2000 + yy : 1900 + yy;
  }
  init.has_position = degrees_minutes(field(4), field(5), 'S', init.latitude_deg) &&
                      degrees_minutes(field(6), field(7), 'W', init.longitude_deg);
  char* end = nullptr;
  std::string altitude = field(8);
  init.altitude_m = std::strtod(altitude.c_str(), &end);
  init.has_altitude = !altitude.empty() && *end == '\0' && std::isfinite(init.altitude_m);
  // One readable part is enough; the caller must look at each flag before using the values.
  return init.has_time || init.has_position || init.has_altitude;
}

NmeaCommandAction carry_out(NmeaSimState& s, const std::string& line) {
  std::string body;
  if (!checked_body(line, body)) {
    ++s.bad_commands;
    return NmeaCommandAction::None;
  }
  std::vector<std::string> f = split(body);
  const std::string& name = f[0];
  // Counted as good in advance; the last branch takes this back for a command it does not know.
  ++s.good_commands;
  // Any two characters may stand before GPQ, so $IIGPQ,GGA and $GPGPQ,GGA both queue GGA. The
  // answer waits for the next epoch.
  if (name.size() == 5 && name.compare(2, 3, "GPQ") == 0) {  // $xxGPQ,ID
    int i = f.size() > 1 ? index_of(f[1]) : -1;
    if (i >= 0) s.queried.push_back(kNames[static_cast<size_t>(i)].which);
  } else if (name == "PTQXILOG") {
    log_control(s, f, true);
  } else if (name == "PTQXLOG") {
    log_control(s, f, false);
  } else if (name == "PTQXIBIT") {
    s.queried.push_back(SimSentence::Bit);
  } else if (name == "PTQXIPRO" && f.size() >= 3 && f[2] == "XBIN") {
    return NmeaCommandAction::SwitchToBinary;
  } else if (name == "PTQXFTST" || (name == "PTQXINIT" && f.size() >= 2 && f[1] == "A")) {
    return NmeaCommandAction::Restart;
  } else if (name == "PTQXINIT" && f.size() >= 2 && f[1] == "V") {
    // When nothing in the command can be read, no action is returned, but it still counts as good.
    if (read_initialisation(f, s.initialisation)) return NmeaCommandAction::Initialise;
  } else if (name != "PTQXINIT" && name != "PTQXICOM" && name != "PTQXIDGP") {
    --s.good_commands;
    ++s.bad_commands;
  }
  return NmeaCommandAction::None;
}

}  // namespace

void nmea_sim_start(NmeaSimState& s, SimFamily family) {
  // Drops the log settings made by commands. The command counters and a partly received line are
  // left as they are.
  for (NmeaSimLog& log : s.logs) log = NmeaSimLog{};
  for (SimSentence w : {SimSentence::Gga, SimSentence::Gsa, SimSentence::Gsv, SimSentence::Rmc,
                        SimSentence::Vtg, SimSentence::Zda})
    log_of(s, w).on = true;
  if (family == SimFamily::Talvex) {
    log_of(s, SimSentence::Zch).on = true;
    log_of(s, SimSentence::Dgp).on = true;
    // Interval 0 makes this a single report at the first epoch after the start, as for COM below.
    log_of(s, SimSentence::Rid) = {true, 0, 0};
  } else {
    log_of(s, SimSentence::Gll).on = true;
    log_of(s, SimSentence::Com) = {true, 0, 0};
  }
  s.queried.clear();
}

void append_nmea_epoch(NmeaSimState& s, SimFamily family, const SimEpoch& e, int64_t second,
                       std::vector<uint8_t>& out) {
  // Queries are answered whether or not the sentence is logged. One asked for twice is sent twice,
  // and one that is also due as a log comes again below.
  for (SimSentence q : s.queried) emit(q, family, e, out);
  s.queried.clear();
  for (size_t i = 0; i < s.logs.size(); ++i) {
    NmeaSimLog& log = s.logs[i];
    if (!due(log, second)) continue;
    auto which = static_cast<SimSentence>(i);
    // The differential status is sent while corrections are applied.
    if (which == SimSentence::Dgp && !(e.type_flags & kTypeDifferential)) continue;
    emit(which, family, e, out);
    // Reached only once the sentence has gone out. A single DGP skipped above therefore stays on
    // until corrections are present.
    if (log.interval == 0) log.on = false;
  }
}

NmeaCommandAction read_nmea_command_byte(NmeaSimState& s, uint8_t byte) {
  // A '$' starts afresh even inside a line; the unfinished part is dropped and not counted.
  if (byte == '$') {
    s.line = "$";
    s.in_line = true;
    return NmeaCommandAction::None;
  }
  if (!s.in_line) return NmeaCommandAction::None;
  // Either character ends the sentence. The LF of a CR LF pair finds in_line already false and is
  // ignored, so the command is not carried out twice.
  if (byte == '\r' || byte == '\n') {
    s.in_line = false;
    return carry_out(s, s.line);
  }
  s.line += static_cast<char>(byte);
  // The length includes the '$'. After giving up, bytes are ignored until the next '$', which
  // keeps the line from growing without limit on binary or noisy input.
  if (s.line.size() > kLongestCommand) {  // no line end in sight: not a sentence
    s.in_line = false;
    ++s.bad_commands;
  }
  return NmeaCommandAction::None;
}
