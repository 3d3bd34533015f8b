// The RINEX extraction's state: the navigation message put together satellite by satellite,
// the ephemerides and parameters decoded from it, and what the observation file's header and
// epochs need of the other messages.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

struct GpsEphemeris {
  uint16_t prn = 0;
  uint16_t week10 = 0;  // the 10-bit week of subframe 1
  uint16_t iodc = 0, iode = 0;
  uint16_t ura_index = 0, health = 0, l2_codes = 0;
  bool fit_flag = false;
  double toc = 0, af0 = 0, af1 = 0, af2 = 0, tgd = 0;
  double toe = 0, sqrt_a = 0, e = 0, m0 = 0, delta_n = 0, omega0 = 0, i0 = 0, omega = 0;
  double omega_dot = 0, idot = 0, cuc = 0, cus = 0, crc = 0, crs = 0, cic = 0, cis = 0;
  uint32_t transmitted = 0;  // second of week of the HOW of the subframe that completed it
};

struct GpsIonoUtc {
  std::array<double, 4> alpha{}, beta{};
  double a0 = 0, a1 = 0;
  uint32_t tot = 0;
  uint16_t wn_t = 0, wn_lsf = 0, dn = 0;
  int delta_t_ls = 0, delta_t_lsf = 0;
};

// One satellite's subframes in collection: the words of each of the five subframes since
// its last HOW, bit k of `have` set for word index k.
struct SatelliteSubframes {
  int subframe = 0;  // of the last HOW; 0 before one
  uint32_t how_seconds = 0;
  std::array<std::array<uint32_t, 10>, 5> words{};
  std::array<uint16_t, 5> have{};
  std::array<uint32_t, 3> complete_how{};  // HOW time of the last complete subframe 1-3
  std::array<std::array<uint32_t, 10>, 3> complete{};  // the last complete subframes 1-3
  std::array<bool, 3> done{};
  // The issue of data and toe bits of the last ephemeris decoded (-1 before one): the same
  // ephemeris, sent again every frame, is not decoded again.
  int64_t decoded_issue = -1;
};

struct SubframeCollector {
  std::array<SatelliteSubframes, 32> satellites{};
};

struct RinexState {
  std::FILE* nav_file = nullptr;  // "RINEX.NAV"; the observations are the extraction file
  SubframeCollector subframes;
  std::vector<GpsEphemeris> ephemerides;  // one per satellite and issue of data, as they came
  std::optional<GpsIonoUtc> iono_utc;
  bool header_written = false;
  uint32_t epochs = 0;  // written to the observation file
  int week = -1;        // the GPS week of the last 1000 (as it carries it); -1 before one
  bool have_position = false;
  double latitude_rad = 0, longitude_rad = 0, height_m = 0;  // of the last 1000
  std::string receiver_type, receiver_version;               // of the last 1011
  std::array<bool, 33> tracked{};  // satellites of the last epoch written, by PRN
};
