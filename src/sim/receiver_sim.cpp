/*
 * Plays the receiver itself: it keeps simulated time, makes one epoch of sky, measurements and fix
 * for each second, and carries out the commands sent to it. sim_power_on must come first, since it
 * seeds the generator and builds the sky and the track. sim_receive feeds bytes to the binary and
 * NMEA readers and leaves the replies in sim.pending; sim_step_to then moves the time on, sends
 * those replies and emits the seconds that have come due. Noise, acquisition times and the clock
 * draw on the one generator in sim.rng, so the order of the draws shapes the output for a given
 * seed.
 */
#include "sim/receiver_sim.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "binproto/frame_checksum.h"
#include "config/config_state.h"
#include "binproto/talvex_words.h"
#include "korvane/korvane_float.h"
#include "korvane/korvane_words.h"
#include "sim/nav_message_sim.h"
#include "sim/sim_measurements.h"
#include "sim/start_timing.h"

namespace {

constexpr double kGpsEpochUnix = 315964800.0;  // 1980-01-06 00:00:00 UTC
constexpr double kLeapSeconds = 18.0;          // GPS time ahead of UTC
// The distance light travels in one millisecond.
constexpr double kClockWrapMetres = 299792.458;  // the clock is kept within +-1 ms
constexpr uint16_t kFlagQuery = 0x0800;
constexpr uint16_t kFlagConnect = 0x4000;
constexpr uint16_t kFlagDisconnect = 0x8000;
constexpr uint16_t kFlagTiming = 0x2000;
constexpr uint16_t kAllMessages = 0xFFFF;

// Command numbers the receiver accepts.
constexpr uint16_t kCommands[] = {1200, 1208, 1210, 1211, 1212, 1213, 1214, 1216, 1217,
                                  1219, 1220, 1221, 1240, 1270, 1300, 1303, 1304, 1310,
                                  1317, 1330, 1331, 1351, 1360, 1380};

// The result is an index into both kSimLoggedMessages and sim.logs, which run in parallel; -1
// marks a message that cannot be logged.
int log_index(uint16_t number) {
  for (size_t i = 0; i < kSimLoggedMessages.size(); ++i)
    if (kSimLoggedMessages[i] == number) return static_cast<int>(i);
  return -1;
}

bool is_command(uint16_t number) {
  return std::find(std::begin(kCommands), std::end(kCommands), number) != std::end(kCommands);
}

void default_logs(SimReceiver& sim) {
  for (SimLog& log : sim.logs) log = SimLog{};
  // These four are indexed without a check, so they must stay in kSimLoggedMessages; a -1 here
  // would index far outside the array. The numbers from the options are checked instead.
  for (uint16_t n : {uint16_t{1000}, uint16_t{1002}, uint16_t{1003}, uint16_t{1005}}) sim.logs[static_cast<size_t>(log_index(n))].on = true;
  for (uint16_t n : sim.options.logged)
    if (log_index(n) >= 0) sim.logs[static_cast<size_t>(log_index(n))].on = true;
}

// A start: nothing tracked, an acquisition time of the kind of start, the output counters from
// zero. Power-on navigates as soon as a hot start does.
void start_receiver(SimReceiver& sim, SimStart kind) {
  // Only what a start clears is touched: settings, track, orbits, receiver clock and pending
  // replies carry over. The options must already be set, as the logs and the NMEA side depend on
  // them.
  sim.start_time = sim.now;
  // Takes numbers from the shared generator, so a restart also changes the noise that follows it.
  sim.acquire_seconds = draw_start_seconds(sim.rng, kind);
  sim.sequence = 0;
  sim.announce = true;
  sim.have_epoch = false;
  sim.tracks = {};
  default_logs(sim);
  nmea_sim_start(sim.nmea, sim.options.family);
  korvane_sim_start(sim.korvane);
}

// Tested anew at each use instead of being stored, because commands can change the format while
// the receiver runs.
bool korvane_binary(const SimReceiver& sim) {
  return sim.options.family == SimFamily::Korvane && sim.options.format == SimFormat::Binary;
}

bool talvex_binary(const SimReceiver& sim) {
  return sim.options.family == SimFamily::Talvex && sim.options.format == SimFormat::Binary;
}

void append_frame(std::vector<uint8_t>& out, uint16_t number, uint16_t flags,
                  const std::vector<uint16_t>& data) {
  std::vector<uint8_t> bytes = encode_binary_frame(number, flags, data);
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// The limit is inclusive: with a timeout of 60 s and a correction at second 100, second 160 is
// still differential and 161 is not.
bool differential(const SimReceiver& sim, double t) {
  return sim.options.differential || t - sim.last_correction <= sim.settings.dgps_timeout_s;
}

// Works in stages that build on each other: time, the assignment of satellites to channels, a
// measurement per locked channel, then the fix from the channels used. It is not a pure query,
// since it changes the tracks and the orbit cache and draws noise, so a second call for the same
// second gives other values.
SimEpoch make_epoch(SimReceiver& sim, int64_t second) {
  const double t = static_cast<double>(second);
  const double since_start = t - sim.start_time;
  const bool nav = sim_navigating(sim, t);
  const bool dgps = nav && differential(sim, t);
  SimEpoch e;
  // A query just after a restart at 12.4 s asks for second 12, which lies 0.4 s before the start.
  // Without the clamp that negative time would wrap to a huge unsigned tag.
  e.time_tag = static_cast<uint32_t>(std::llround(std::max(0.0, since_start) * 1000.0));
  e.sequence = sim.sequence;

  const double unix_time = sim.options.start_unix_seconds + t;
  // A start at 2024-03-01 12:00:00 UTC, 1709294400, gives 1393329618 GPS seconds, that is week
  // 2303 and second 475218.
  const double gps = unix_time - kGpsEpochUnix + kLeapSeconds;
  e.week = static_cast<uint16_t>(static_cast<int64_t>(gps / 604800.0));
  e.seconds_of_week = static_cast<uint32_t>(std::fmod(gps, 604800.0));
  e.nanoseconds = 0;
  std::time_t tt = static_cast<std::time_t>(unix_time);
  std::tm utc{};
  gmtime_r(&tt, &utc);
  e.utc_year = utc.tm_year + 1900;
  e.utc_month = utc.tm_mon + 1;
  e.utc_day = utc.tm_mday;
  e.utc_hour = utc.tm_hour;
  e.utc_minute = utc.tm_min;
  e.utc_second = utc.tm_sec;

  // Channels: the satellites above the mask at the vehicle's position, each keeping its
  // channel while it stays up; one that rises takes the first free channel and locks after a
  // little search, as every satellite does after a start.
  const double mask_deg = sim.settings.elevation_mask_mrad * 0.057295779513082325;
  const VehicleFix where = vehicle_at(sim.track, t);
  const Geodetic at{where.latitude_deg, where.longitude_deg, where.height_m};
  // Filled by position in the sky but read by PRN - 1 in sight_of, as are the orbits and sky.sats.
  // This holds only while the satellite at position k has PRN k + 1.
  std::array<SatelliteSight, kSimMaxSatellites> sights{};
  // One longer than the number of satellites because it is indexed by the PRN itself; entry 0 is
  // written for empty channels and stays false.
  std::array<bool, kSimMaxSatellites + 1> in_channel{};
  const auto issue = static_cast<int64_t>(std::floor(gps / kEphemerisIssueSeconds));
  for (int k = 0; k < sim.sky.count; ++k) {
    const auto i = static_cast<size_t>(k);
    // An orbit is computed once per issue period and reused until the period changes. Testing for
    // a difference, not for a later issue, also renews it when a time initialisation moves the
    // clock back.
    if (sim.orbit_issues[i] != issue + 1) {  // 0: none yet
      sim.orbits[i] = sim_orbit(sim.sky.sats[i].prn, gps);
      sim.orbit_issues[i] = issue + 1;
    }
    sights[i] = satellite_sight(sim.orbits[i], gps, at, 1);
  }
  auto sight_of = [&](uint16_t prn) -> const SatelliteSight& { return sights[prn - 1u]; };
  for (SimTrack& track : sim.tracks) {
    // Satellites that have set give up their channels before the next loop looks for free ones, so
    // a rising satellite can take such a channel in the same second.
    if (track.prn != 0 && sight_of(track.prn).look.elevation_deg < mask_deg) track = SimTrack{};
    in_channel[track.prn] = track.prn != 0;
  }
  for (int k = 0; k < sim.sky.count; ++k) {
    const uint16_t prn = sim.sky.sats[static_cast<size_t>(k)].prn;
    if (in_channel[prn] || sight_of(prn).look.elevation_deg < mask_deg) continue;
    // When no channel is free the satellite is left out and tried again the next second; those
    // earlier in the sky list are served first.
    for (SimTrack& track : sim.tracks) {
      if (track.prn != 0) continue;
      track = SimTrack{prn, std::max(t, sim.start_time), 0.0};
      // Whole cycles of the new lock, the same for a seed and a time.
      const auto cycles = static_cast<double>((prn * 1000003ull + static_cast<uint64_t>(t) * 7919ull) % 200000ull);
      // Between 100000 and 299999 whole wavelengths, fixed for as long as the channel keeps the
      // satellite, so differences of the carrier from second to second are free of it.
      track.ambiguity_m = (cycles + 100000.0) * kL1Wavelength;
      break;
    }
  }
  // A factor instead of a condition around the draws: with the noise off the same random numbers
  // are still taken, so everything else drawn for the seed stays the same.
  const double noise = sim.options.measurement_noise ? 1.0 : 0.0;
  double az[kSimChannels], el[kSimChannels];
  int used = 0;
  for (int c = 0; c < kSimChannels; ++c) {
    const SimTrack& track = sim.tracks[static_cast<size_t>(c)];
    if (track.prn == 0) continue;
    const SimSatellite& s = sim.sky.sats[track.prn - 1u];
    const LookAngles view = sight_of(track.prn).look;
    SimChannel& ch = e.channels[static_cast<size_t>(c)];
    ch.prn = s.prn;
    SimVisible& vis = e.visible[static_cast<size_t>(e.visible_count++)];
    vis.prn = s.prn;
    vis.azimuth_deg = view.azimuth_deg;
    vis.elevation_deg = view.elevation_deg;
    // After a start the locks spread over the acquisition; a satellite that rises (or comes
    // into view after a position initialisation) while navigating is found within a second.
    const bool at_start = track.assigned_at < sim.start_time + sim.acquire_seconds;
    // With an acquisition of 30 s and a lock_order of 0.5, the lock comes 12 s after the start.
    // The same satellite rising at second 100 while navigating locks at 100.5 and is first
    // measured at second 101.
    const double lock_time = at_start ? sim.start_time + s.lock_order * sim.acquire_seconds * 0.8
                                      : track.assigned_at + s.lock_order;
    // A searching channel has already reported its satellite and its place in the sky, but has no
    // signal, measurement or share in the fix, and draws no noise.
    if (t < lock_time) continue;  // still searching
    ch.status = kChannelValid;
    ch.cn0 = static_cast<uint16_t>(carrier_to_noise(view.elevation_deg, sim.rng));
    // Outside navigation the ephemeris counts as collected two seconds after the lock; while
    // navigating it is there at once.
    if (nav || t >= lock_time + 2.0) ch.status |= kChannelEphemeris;
    if (nav) {
      ch.status |= kChannelUsed;
      if (dgps) ch.status |= kChannelCorrected;
      az[used] = view.azimuth_deg;
      el[used] = view.elevation_deg;
      ++used;
    }
    // The vehicle's positions half a second on either side span one second centred on the epoch.
    const VehicleFix before = vehicle_at(sim.track, t - 0.5);
    const VehicleFix after = vehicle_at(sim.track, t + 0.5);
    const SimMeasurement m = measure_satellite(
        sim.orbits[track.prn - 1u], gps, {before.latitude_deg, before.longitude_deg, before.height_m}, at,
        {after.latitude_deg, after.longitude_deg, after.height_m}, sim.clock_bias_m,
        sim.clock_drift_mps);
    // A weaker signal measures its code less well.
    const double code_sigma = 0.4 * std::pow(10.0, (45.0 - ch.cn0) / 20.0);
    // The spread set just above is 0.4 m at 45 dB-Hz and ten times that, 4 m, at 25. Each draw is
    // its own statement, which fixes the order in which the numbers are taken.
    const double code_noise = random_normal(sim.rng);
    const double carrier_noise = random_normal(sim.rng);
    const double rate_noise = random_normal(sim.rng);
    ch.pseudo_range_m = m.pseudo_range_m + noise * code_sigma * code_noise;
    ch.carrier_m = m.carrier_m + track.ambiguity_m + noise * 0.003 * carrier_noise;
    ch.range_rate_mps = m.range_rate_mps + noise * 0.05 * rate_noise;
  }
  e.sats_used = static_cast<uint16_t>(used);
  // Runs after the channel loop so that az, el and used still hold the satellites for the solution
  // below. With lose_fix_after at 60, second 60 has dead channels but still a fix; at 61
  // sim_navigating is false and the fix is gone.
  if (sim_lost_fix(sim, t)) {
    // Every channel has lost its satellite; the solution coasts for a second, then stops.
    for (SimChannel& ch : e.channels) ch.status = ch.cn0 = 0;
  }

  // Navigating is not enough by itself: when the dilutions cannot be computed from the satellites
  // used, the epoch goes out without a fix.
  if (nav && compute_dilutions(az, el, used, e.dops)) {
    e.have_fix = true;
    e.invalid_flags = 0;
    e.type_flags = dgps ? kTypeDifferential : 0;
    // The range error in metres that the dilutions multiply: an HDOP of 1.5 gives about 6 m, or
    // 1.2 m with corrections, before the small random spread.
    const double uere = dgps ? 0.8 : 4.0;
    e.ehpe_m = e.dops.hdop * uere * (1.0 + 0.05 * random_normal(sim.rng));
    e.evpe_m = e.dops.vdop * uere * (1.0 + 0.05 * random_normal(sim.rng));
    e.ete_m = e.dops.tdop * uere * (1.0 + 0.05 * random_normal(sim.rng));
    e.ehve_mps = e.dops.hdop * 0.05 * (1.0 + 0.05 * random_normal(sim.rng));
    e.fix = vehicle_at(sim.track, t);
    // Each draw into its own local, in a fixed order: the order in which a compiler evaluates
    // the arguments of one call is its own, and the same seed must give the same bytes.
    const double north_noise = random_normal(sim.rng);
    const double east_noise = random_normal(sim.rng);
    offset_position(e.fix.latitude_deg, e.fix.longitude_deg, e.ehpe_m * 0.3 * east_noise,
                    e.ehpe_m * 0.3 * north_noise);
    e.fix.height_m += e.evpe_m * 0.3 * random_normal(sim.rng);
    e.geoid_separation_m = 45.4;
    e.magnetic_variation_rad = 0.0175;
    // The same bias and drift went into the measurements above. emit_epoch moves the clock on only
    // afterwards, so solution and measurements agree within an epoch.
    e.clock_bias_m = sim.clock_bias_m;
    e.clock_bias_sigma_m = e.ete_m;
    e.clock_drift_mps = sim.clock_drift_mps;
    e.clock_drift_sigma_mps = e.ehve_mps;
    if (dgps) {
      e.station_id = sim.station_id;
      e.correction_age = sim.options.differential
                             ? 2
                             : static_cast<uint16_t>(std::max(0.0, t - sim.last_correction));
    }
  }
  return e;
}

// An interval of 5 with offset 2 is due at seconds 2, 7 and 12, and offset 7 means the same.
// Interval 0 must be caught first, as it would divide by zero; it is due at once, and emit_epoch
// switches it off after sending.
bool log_due(const SimLog& log, int64_t second) {
  if (!log.on) return false;
  if (log.interval == 0) return true;
  return second % log.interval == log.offset % log.interval;
}

// Callers check the number with log_index first. The default case is what serves 1012, so a number
// without a case of its own would go out with the contents of 1012.
std::vector<uint16_t> message_words(const SimReceiver& sim, const SimEpoch& e, uint16_t number) {
  switch (number) {
    case 1000: return encode_sim_1000(e);
    case 1002: return encode_sim_1002(e);
    case 1003: return encode_sim_1003(e);
    case 1005: return encode_sim_1005(e);
    case 1011: return encode_sim_1011(e);
    case 1100: return encode_sim_1100(e);
    case 1102: return encode_sim_1102(e);
    case 1108: return encode_sim_1108(e);
    case 1117: return encode_sim_1117(e, 100);
    case 1130: return encode_sim_1130(e, sim.ports);
    case 1135: return encode_sim_1135(e, sim.last_storage_update, 0);
    case 1136: return encode_sim_1136(e);
    case 1170: return encode_sim_1170(e);
    case 1171: return encode_sim_1171(e);
    case 1190: return encode_sim_1190(e);
    default: return encode_sim_1012(e, sim.settings);
  }
}

SimEpoch current_epoch(SimReceiver& sim) {
  // Prefers the epoch last sent, so a reply agrees with it and takes no random numbers. Before the
  // first one after a start it makes an epoch for the present whole second without storing it.
  return sim.have_epoch ? sim.last_epoch : make_epoch(sim, static_cast<int64_t>(std::floor(sim.now)));
}

// Takes word numbers as the message layouts count them, where data begins at word 6: word 7 is
// data[1]. A word beyond the end of a short frame reads as 0.
uint16_t data_word(const ReadFrame& f, int word) {
  size_t i = static_cast<size_t>(word - 6);
  return i < f.data.size() ? f.data[i] : 0;
}

// The low half comes first: 0x5678 followed by 0x1234 is 0x12345678.
uint32_t data_long(const ReadFrame& f, int word) {
  return data_word(f, word) | (static_cast<uint32_t>(data_word(f, word + 1)) << 16);
}

// Settings commands change what 1012 reports; returns the non-volatile storage item the
// command updated (its 1135 identifier), or -1 for a command that changes no setting.
int apply_setting(SimReceiver& sim, const ReadFrame& f) {
  SimUserSettings& s = sim.settings;
  switch (f.number) {
    case 1212: s.elevation_mask_mrad = data_word(f, Words1212::kMask); return 12;
    case 1213:
      s.selected_satellites =
          data_word(f, Words1213::kSelectionLow) |
          (static_cast<uint32_t>(data_word(f, Words1213::kSelectionHigh)) << 16);
      return 13;
    case 1214: s.dgps_timeout_s = data_word(f, Words1214::kTimeout); return 16;
    case 1216:
      // The command's bit 0 is moved to bit 1 and the other enable bits are kept: 0x0005 with
      // option 1 becomes 0x0007.
      s.cold_start_timeout_s = data_word(f, Words1216::kTimeout);
      // Enable letter C (bit 1) set means cold start is off.
      s.enable_bits = static_cast<uint16_t>((s.enable_bits & ~0x0002) |
                                            ((data_word(f, Words1216::kOptions) & 1) << 1));
      return 11;
    case 1217:
      s.validity_flags = data_word(f, Words1217::kOptions) & 0x0003;
      s.minimum_satellites = data_word(f, Words1217::kMinimumSatellites);
      s.max_ehpe_cm = data_long(f, Words1217::kMaxEhpe);
      s.max_evpe_cm = data_long(f, Words1217::kMaxEvpe);
      return 7;
    case 1220: s.platform = data_word(f, Words1220::kPlatform); return 10;
    default: return -1;
  }
}

// Commands whose frames the receiver echoes back once accepted, as it reports its inputs.
constexpr uint16_t kEchoed[] = {1200, 1208, 1210, 1211, 1212, 1213, 1214, 1216,
                                1217, 1219, 1220, 1300, 1303, 1310, 1330};

bool echoed(uint16_t number) {
  return std::find(std::begin(kEchoed), std::end(kEchoed), number) != std::end(kEchoed);
}

void emit_epoch(SimReceiver& sim, int64_t second, std::vector<uint8_t>& out) {
  // Made once per second, whichever format is in use, so the logs and the truth record refer to
  // the same state. The sequence number and the clock move on only at the end, for the next epoch.
  SimEpoch e = make_epoch(sim, second);
  if (sim.options.format == SimFormat::Nmea) append_nmea_epoch(sim.nmea, sim.options.family, e, second, out);
  if (korvane_binary(sim)) append_korvane_epoch(sim.korvane, e, out);
  // Due once after a start or a switch back to binary. While the receiver speaks NMEA the flag
  // stays set, so nothing is lost.
  if (talvex_binary(sim) && sim.announce) {
    append_frame(out, 1011, 0, encode_sim_1011(e));
    append_frame(out, 1012, 0, encode_sim_1012(e, sim.settings));
    sim.announce = false;
  }
  for (size_t i = 0; i < kSimLoggedMessages.size(); ++i) {
    SimLog& log = sim.logs[i];
    if (!talvex_binary(sim) || !log_due(log, second)) continue;
    uint16_t number = kSimLoggedMessages[i];
    // Skipping comes before the one-shot log is switched off below, so a single 1005 asked for
    // without corrections waits until there is one to report.
    if (number == 1005 && e.type_flags != kTypeDifferential) continue;
    append_frame(out, number, 0, message_words(sim, e, number));
    if (log.interval == 0) log.on = false;
  }
  if (sim.options.keep_truth) {
    // Taken straight from the track, without the noise added to the fix.
    const VehicleFix f = vehicle_at(sim.track, static_cast<double>(second));
    sim.truth.push_back({e.week, e.seconds_of_week, f.latitude_deg, f.longitude_deg, f.height_m});
  }
  sim.last_epoch = e;
  sim.have_epoch = true;
  // Kept to 15 bits: 32767 is followed by 0.
  sim.sequence = static_cast<uint16_t>((sim.sequence + 1) & 0x7FFF);
  // The receiver's clock runs on between seconds.
  sim.clock_bias_m += sim.clock_drift_mps;
  // Passing one end of the range re-enters at the other: 299800 m becomes about -299785 m. One
  // step is enough because the drift is at most 60 m a second.
  if (sim.clock_bias_m > kClockWrapMetres) sim.clock_bias_m -= 2.0 * kClockWrapMetres;
  if (sim.clock_bias_m < -kClockWrapMetres) sim.clock_bias_m += 2.0 * kClockWrapMetres;
}

// A time initialisation: the receiver's UTC clock is set to this date and time now. A date
// outside the receiver's range is ignored.
void set_utc_clock(SimReceiver& sim, int year, int month, int day, int hour, int minute,
                   int second) {
  if (year < 1980 || year > 2079 || month < 1 || month > 12 || day < 1 || day > 31 ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return;
  std::tm utc{};
  utc.tm_year = year - 1900;
  utc.tm_mon = month - 1;
  utc.tm_mday = day;
  utc.tm_hour = hour;
  utc.tm_min = minute;
  utc.tm_sec = second;
  // Moves the origin, not sim.now, so logs, acquisition and track run on undisturbed. At now =
  // 100, setting 1709294400 gives an origin of 1709294300.
  sim.options.start_unix_seconds = static_cast<double>(timegm(&utc)) - sim.now;
}

constexpr double kDegreesPerRadian = 57.29577951308232;

// Message 1200: the time when validity bit 2 is set, the position when bit 3 is.
void initialise_talvex(SimReceiver& sim, const ReadFrame& f) {
  using W = Words1200;
  uint16_t valid = data_word(f, W::kOptions);
  if (valid & 0x0004)
    set_utc_clock(sim, data_word(f, W::kYear), data_word(f, W::kMonth), data_word(f, W::kDay),
                  data_word(f, W::kHour), data_word(f, W::kMinutes), data_word(f, W::kSeconds));
  if (valid & 0x0008) {
    // The cast to a signed type restores southern and western values before scaling. The unit is
    // 1e-8 radian: 87266463 is 50 degrees.
    double latitude = static_cast<int32_t>(data_long(f, W::kLatitude)) * 1e-8 * kDegreesPerRadian;
    double longitude =
        static_cast<int32_t>(data_long(f, W::kLongitude)) * 1e-8 * kDegreesPerRadian;
    double height = static_cast<int32_t>(data_long(f, W::kAltitude)) * 0.01;
    move_track_to(sim.track, sim.now, latitude, longitude, height);
  }
}

// Unpacks three words into six bytes, the low byte of each word first.
KorvaneFloat48 float48_at(const ReadFrame& f, int word) {
  KorvaneFloat48 b{};
  for (int k = 0; k < 3; ++k) {
    uint16_t w = data_word(f, word + k);
    b[static_cast<size_t>(2 * k)] = static_cast<uint8_t>(w & 0xFF);
    b[static_cast<size_t>(2 * k + 1)] = static_cast<uint8_t>(w >> 8);
  }
  return b;
}

// Uses the first four of the six bytes; the third word is read as well but has no effect, even
// when it lies past the end of the frame.
KorvaneFloat32 float32_at(const ReadFrame& f, int word) {
  KorvaneFloat48 wide = float48_at(f, word);
  return {wide[0], wide[1], wide[2], wide[3]};
}

// KORVANE message 201: the time (control word 0x0004) or the position (0x000A). A position
// hold sent before any fix carries no position (0, 0) and moves nothing.
void initialise_korvane(SimReceiver& sim, const ReadFrame& f) {
  using W = Korvane201Words;
  uint16_t control = data_word(f, W::kControl);
  // The whole control word is compared, unlike the validity bits of message 1200, so one 201 sets
  // either the time or the position.
  if (control == 0x0004)
    set_utc_clock(sim, data_word(f, W::kYear), data_word(f, W::kMonth), data_word(f, W::kDay),
                  data_word(f, W::kHour), data_word(f, W::kMinutes), data_word(f, W::kSeconds));
  if (control == 0x000A) {
    double latitude = decode_korvane_float48(float48_at(f, W::kLatitude));
    double longitude = decode_korvane_float48(float48_at(f, W::kLongitude));
    double height = decode_korvane_float32(float32_at(f, W::kAltitude));
    if (latitude == 0.0 && longitude == 0.0) return;
    move_track_to(sim.track, sim.now, latitude * kDegreesPerRadian, longitude * kDegreesPerRadian,
                  height);
  }
}

// An NMEA initialisation: the time, the position (at the altitude given, else the present
// one), or the altitude alone.
void initialise_nmea(SimReceiver& sim, const NmeaInitialisation& init) {
  if (init.has_time)
    set_utc_clock(sim, init.year, init.month, init.day, init.hour, init.minute, init.second);
  // A sentence with only a time stops here and leaves the track alone.
  if (!init.has_position && !init.has_altitude) return;
  // The vehicle's present position fills in whatever the sentence left out, so an altitude alone
  // changes only the height.
  VehicleFix now = vehicle_at(sim.track, sim.now);
  move_track_to(sim.track, sim.now, init.has_position ? init.latitude_deg : now.latitude_deg,
                init.has_position ? init.longitude_deg : now.longitude_deg,
                init.has_altitude ? init.altitude_m : now.height_m);
}

void answer(SimReceiver& sim, uint16_t number, bool ok) {
  append_frame(sim.pending, number, ok ? kFlagsAck : kFlagsNack, {});
}

void handle_frame(SimReceiver& sim, const ReadFrame& f) {
  if (korvane_binary(sim)) {
    // Done before the command is handled, so the new time or position is in place if the command
    // also restarts the receiver.
    if (f.number == 201) initialise_korvane(sim, f);
    KorvaneSimLink link{sim.korvane, sim.last_epoch, sim.sky, sim.settings, sim.pending};
    KorvaneCommandEffect effect = handle_korvane_command(link, f);
    // The command's acknowledgement is already in sim.pending, which a restart does not clear, so
    // it is still sent.
    if (effect == KorvaneCommandEffect::Restart) sim_restart(sim, SimStart::Hot);
    if (effect == KorvaneCommandEffect::ColdStart) sim_restart(sim, SimStart::Cold);
    if (effect == KorvaneCommandEffect::Correction) sim.last_correction = sim.now;
    return;
  }
  const auto tag = static_cast<uint32_t>((sim.now - sim.start_time) * 1000.0);
  // Frames of the file exchange are taken here first; a true result means the frame has been dealt
  // with.
  if (sim_file_frame(sim.files, f, tag, sim.pending)) return;
  const int index = log_index(f.number);
  // A query is recognised before the log bits are looked at. A message that cannot be logged is
  // refused and nothing follows; otherwise the acknowledgement goes out ahead of the message.
  if (f.flags & kFlagQuery) {
    answer(sim, f.number, index >= 0);
    if (index < 0) return;
    append_frame(sim.pending, f.number, 0, message_words(sim, current_epoch(sim), f.number));
    return;
  }
  if (f.flags & (kFlagConnect | kFlagDisconnect)) {
    const bool connect = (f.flags & kFlagConnect) != 0;
    // Number 0xFFFF stops every log at once, but only without the connect bit. When both bits are
    // set, connect wins.
    if (f.number == kAllMessages && !connect) {
      for (SimLog& log : sim.logs) log.on = false;
      answer(sim, f.number, true);
      return;
    }
    answer(sim, f.number, index >= 0);
    if (index < 0) return;
    SimLog& log = sim.logs[static_cast<size_t>(index)];
    log.on = connect;
    if (connect) {
      // A timed request carries trigger, offset and interval in its three data words.
      bool timed = (f.flags & kFlagTiming) && f.data.size() >= 3;
      // A plain request means every second. A timed one takes its own values, and an interval of 0
      // asks for the message once.
      log.offset = timed ? data_word(f, LogRequestWords::kOffset) : 0;
      log.interval = timed ? data_word(f, LogRequestWords::kInterval) : 1;
    }
    return;
  }
  // The factory test reset is refused without the confirmation word it requires.
  bool accepted = is_command(f.number) &&
                  (f.number != 1304 ||
                   data_word(f, Words1304::kConfirmation) == kSimFactoryTestConfirmation);
  answer(sim, f.number, accepted);
  if (!accepted) return;
  if (echoed(f.number)) append_frame(sim.pending, f.number, 0, f.data);
  // The setting is stored before 1012 is built, so the reply shows the new value. Commands that
  // change no setting return -1 and get no 1012.
  int stored = apply_setting(sim, f);
  if (stored >= 0) {
    sim.last_storage_update = static_cast<uint8_t>(stored);
    append_frame(sim.pending, 1012, 0, encode_sim_1012(current_epoch(sim), sim.settings));
  }
  if (f.number == 1351) sim.last_correction = sim.now;
  if (f.number == 1200) initialise_talvex(sim, f);
  if (f.number == 1330) set_ports(sim.ports, f.data);
  if (f.number == 1300) append_frame(sim.pending, 1100, 0, encode_sim_1100(current_epoch(sim)));
  // A restart leaves the settings alone, so 1304 puts the defaults back itself, before its cold
  // start below.
  if (f.number == 1304) sim.settings = SimUserSettings{};
  if (f.number == 1303) sim_restart(sim, talvex_restart_kind(data_word(f, CommandWords::kOptions)));
  if (f.number == 1304) sim_restart(sim, SimStart::Cold);
  if (f.number == 1331 && data_word(f, Words1331::kNmea) == 1) {  // NMEA from the next second
    // The acknowledgement is already encoded in sim.pending, so it still goes out in binary ahead
    // of the first sentences.
    sim.options.format = SimFormat::Nmea;
    nmea_sim_start(sim.nmea, sim.options.family);
  }
}

}  // namespace

// The order matters: the generator is seeded before anything draws from it, and sky, track, clock
// and station are drawn in a fixed sequence, so the same options give the same receiver.
// start_receiver needs the options and the generator, and the file side needs the finished sky.
void sim_power_on(SimReceiver& sim, const SimOptions& options) {
  sim = SimReceiver{};
  sim.options = options;
  seed_random(sim.rng, options.seed);
  sim.sky = make_sky(sim.rng);
  sim.track = make_vehicle_track(sim.rng, kDefaultReferenceLatitude, kDefaultReferenceLongitude,
                                 kDefaultReferenceHeight);
  sim.clock_bias_m = random_between(sim.rng, -kClockWrapMetres, kClockWrapMetres);
  sim.clock_drift_mps = random_between(sim.rng, -60.0, 60.0);
  // A station number from 100 to 999.
  sim.station_id = static_cast<uint16_t>(100 + next_random(sim.rng) % 900);
  start_receiver(sim, SimStart::Hot);
  sim_files_power_on(sim.files, sim.sky, options);
}

bool sim_can_log(uint16_t number) { return log_index(number) >= 0; }

void sim_restart(SimReceiver& sim, SimStart kind) {
  ++sim.restarts;
  start_receiver(sim, kind);
}

bool sim_lost_fix(const SimReceiver& sim, double t) {
  return sim.options.lose_fix_after > 0.0 && t - sim.start_time >= sim.options.lose_fix_after;
}

// True from the end of the acquisition until one second after the loss asked for. If the loss
// comes before the acquisition ends, say at 10 s with 30 s needed, there is no fix until a
// restart, and then only if the new acquisition is short enough.
bool sim_navigating(const SimReceiver& sim, double t) {
  const double since_start = t - sim.start_time;
  const double lose = sim.options.lose_fix_after;
  return since_start >= sim.acquire_seconds && !(lose > 0.0 && since_start >= lose + 1.0);
}

// Waiting replies are due at once; otherwise the next whole second is.
double sim_next_due(const SimReceiver& sim) {
  return sim.pending.empty() ? static_cast<double>(sim.next_epoch) : sim.now;
}

void sim_step_to(SimReceiver& sim, double t, std::vector<uint8_t>& out) {
  // Time never runs backwards: an earlier t only sends the pending replies.
  if (t > sim.now) sim.now = t;
  out.insert(out.end(), sim.pending.begin(), sim.pending.end());
  sim.pending.clear();
  // Catches up on each second passed over: with second 4 next, a step to 6.5 emits 4, 5 and 6.
  // Replies were added first, so they precede these epochs.
  while (static_cast<double>(sim.next_epoch) <= sim.now) {
    emit_epoch(sim, sim.next_epoch, out);
    ++sim.next_epoch;
  }
}

void sim_receive(SimReceiver& sim, std::span<const uint8_t> bytes) {
  ReadFrame f;
  for (uint8_t b : bytes) {
    // The flash loader sees each byte first, and one it takes reaches neither reader.
    if (sim_flash_byte(sim.files, b, sim.reader.in_frame, sim.pending)) continue;
    if (read_frame_byte(sim.reader, b, f)) handle_frame(sim, f);
    // Both readers get the same byte whatever the present format, so a command can arrive in
    // either form and the receiver can be switched back.
    NmeaCommandAction action = read_nmea_command_byte(sim.nmea, b);
    if (action == NmeaCommandAction::Restart) sim_restart(sim, SimStart::Hot);
    if (action == NmeaCommandAction::Initialise) initialise_nmea(sim, sim.nmea.initialisation);
    if (action == NmeaCommandAction::SwitchToBinary) {
      sim.options.format = SimFormat::Binary;
      // Has 1011 and 1012 sent again with the next TALVEX epoch. The binary logs are not reset, so
      // they go on as they were set.
      sim.announce = true;
    }
  }
}
