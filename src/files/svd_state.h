// The ephemeris, almanac and UTC ("SVD") extraction's state: what the extraction collects, the
// words it remembers between messages and its work files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

// The UTC parameters of subframe 4 page 18, raw bits.
struct UtcRecord {
  uint32_t a0_high = 0;  // A0, high 24 bits
  uint16_t a0_low = 0;   // A0, low 8 bits
  uint32_t a1 = 0;
  uint32_t delta_t_ls = 0;
  uint32_t tot = 0;
  uint32_t wn_t = 0;
  uint32_t wn_lsf = 0;
  uint32_t dn = 0;
  uint32_t delta_t_lsf = 0;
};

struct SvdState {
  // The dialog's answers, offered again next time.
  std::string type_answer = "ALL";
  std::string fast_answer = "N";

  // What is collected. Set by the dialog; a new extraction starts from empty.
  bool ephemeris = false;
  bool almanac = false;
  bool utc = false;
  bool ephemeris_files_ready = false;  // "eph.tmp" holds its 32 empty records
  bool almanac_files_ready = false;    // "alm.tmp" and "rawalm.tmp" likewise
  uint32_t ephemeris_mask = 0;         // bit s: data of satellite s + 1 stored
  uint32_t almanac_mask = 0;

  // The last words seen on any channel.
  uint32_t subframe_id = 0;    // of the last HOW
  uint32_t last_preamble = 0;  // positions 0-7 of the last TLM word
  uint32_t last_tlm = 0;
  uint32_t last_how = 0;
  uint32_t almanac_page = 0;  // page ID - 1 of the last subframe 4 or 5 word 3, unsigned

  std::optional<UtcRecord> utc_record;  // absent until page 18 is first seen

  // Work files, open from the dialog until the report is written.
  std::FILE* ephemeris_file = nullptr;     // "eph.tmp"
  std::FILE* almanac_file = nullptr;       // "alm.tmp"
  std::FILE* raw_almanac_file = nullptr;   // "rawalm.tmp"
  std::FILE* almanac_dump = nullptr;       // "almanac.dat"
};
