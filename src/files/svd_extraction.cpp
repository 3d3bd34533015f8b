/*
 * Sorts GPS subframe words into ephemeris, almanac and UTC records. start_svd_extraction must come
 * first: it resets v.svd and opens the work files. extract_subframes then takes each frame's
 * words, drops the bad ones and passes the rest to take_word, which routes them by the subframe ID
 * of the latest HOW. That ID, the last TLM and HOW and the almanac page are kept once for all
 * channels, so the order of words matters. Ephemeris and almanac fields go to per-satellite file
 * records, UTC fields to memory.
 */
#include "files/svd_extraction.h"

#include <cstdio>
#include <string>

#include "console/prompt_line.h"
#include "files/svd_work_files.h"
#include "host/shared_file.h"
#include "vestor.h"

namespace {

// Bits 31-30 must read 01 for a good word; 00, 10 and 11 are all rejected.
constexpr uint32_t kStatusMask = 0xC0000000u;
constexpr uint32_t kStatusGood = 0x40000000u;
constexpr uint32_t kDataBits = 0x00FFFFFFu;
// Page ID 56 (subframe 4 page 18) as a page number: the UTC parameters.
constexpr uint32_t kUtcPage = 55;

// Nulls the caller's pointer, so closing twice does no harm.
void close_file(std::FILE*& f) {
  if (f != nullptr) std::fclose(f);
  f = nullptr;
}

void close_work_files(SvdState& s) {
  close_file(s.ephemeris_file);
  close_file(s.almanac_file);
  close_file(s.raw_almanac_file);
  close_file(s.almanac_dump);
}

bool open_into(Vestor& v, std::FILE*& f, const char* name, ShareMode mode) {
  f = open_shared(v.host.work_dir, name, mode);
  return f != nullptr;
}

// Positions from-to of the word into a slot.
template <size_t N>
void put_field(std::array<uint32_t, N>& r, unsigned slot, uint32_t word, int from, int to) {
  // Positions count from the top data bit: 0-7 shifts right by 16 and keeps 8 bits, 8-23 keeps the
  // low 16. The result is raw bits; signs and scales are not applied here.
  r[slot] = nav_bits(word, from, to);
}

// The index counts from 0, so index 2 is the subframe's third word. Values wider than one word
// take two slots, the top 8 bits in the named slot and the low 24 in the next: M0 is (r[kEphM0] <<
// 24) | r[kEphM0 + 1]. Any ID other than 1 or 2 is treated as subframe 3, so the caller must pass
// only 1 to 3.
void store_ephemeris_fields(EphemerisRecord& r, uint32_t id, unsigned index, uint32_t w) {
  if (id == 1) {
    if (index == 7) put_field(r, kEphIodc, w, 0, 7);
    return;
  }
  if (id == 2) {
    switch (index) {
      case 2: put_field(r, kEphIode2, w, 0, 7); put_field(r, kEphCrs, w, 8, 23); break;
      case 3: put_field(r, kEphDeltaN, w, 0, 15); put_field(r, kEphM0, w, 16, 23); break;
      case 4: put_field(r, kEphM0 + 1, w, 0, 23); break;
      case 5: put_field(r, kEphCuc, w, 0, 15); put_field(r, kEphE, w, 16, 23); break;
      case 6: put_field(r, kEphE + 1, w, 0, 23); break;
      case 7: put_field(r, kEphCus, w, 0, 15); put_field(r, kEphSqrtA, w, 16, 23); break;
      case 8: put_field(r, kEphSqrtA + 1, w, 0, 23); break;
      case 9: put_field(r, kEphToe, w, 0, 15); break;
    }
    return;
  }
  switch (index) {  // subframe 3
    case 2: put_field(r, kEphCic, w, 0, 15); put_field(r, kEphOmega0, w, 16, 23); break;
    case 3: put_field(r, kEphOmega0 + 1, w, 0, 23); break;
    case 4: put_field(r, kEphCis, w, 0, 15); put_field(r, kEphI0, w, 16, 23); break;
    case 5: put_field(r, kEphI0 + 1, w, 0, 23); break;
    case 6: put_field(r, kEphCrc, w, 0, 15); put_field(r, kEphOmega, w, 16, 23); break;
    case 7: put_field(r, kEphOmega + 1, w, 0, 23); break;
    case 8: put_field(r, kEphOmegaDot, w, 0, 23); break;
    case 9: put_field(r, kEphIode3, w, 0, 7); put_field(r, kEphIdot, w, 8, 21); break;
  }
}

void store_ephemeris_word(Vestor& v, uint32_t word, unsigned s, unsigned index) {
  SvdState& st = v.svd;
  // Marks satellite s as having data; s is PRN - 1, from 0 to 31, which keeps the shift within 32
  // bits.
  st.ephemeris_mask |= 1u << s;
  // One word fills only a few slots, so the record is read, changed and written back to keep what
  // earlier words stored. The file must already be filled with records.
  EphemerisRecord r = read_work_record<26>(st.ephemeris_file, s);
  show_extraction_status(v, "Extracting Ephemeris Data ..........", 1, 0);
  r[kEphPreamble] = st.last_preamble;
  store_ephemeris_fields(r, st.subframe_id, index, word);
  write_work_record(st.ephemeris_file, s, r);
}

void store_almanac_fields(AlmanacRecord& r, unsigned index, uint32_t w) {
  switch (index) {
    case 2: put_field(r, kAlmE, w, 8, 23); break;
    case 3: put_field(r, kAlmToa, w, 0, 7); put_field(r, kAlmDeltaI, w, 8, 23); break;
    case 4: put_field(r, kAlmOmegaDot, w, 0, 15); break;
    case 5: put_field(r, kAlmSqrtA, w, 0, 23); break;
    case 6: put_field(r, kAlmOmega0, w, 0, 23); break;
    case 7: put_field(r, kAlmOmega, w, 0, 23); break;
    case 8: put_field(r, kAlmM0, w, 0, 23); break;
    case 9:
      // This value is split in the word: its upper 8 bits at 0-7 and its lower 3 at 19-21. Parts 5
      // and 2 give (5 << 3) | 2 = 42.
      r[kAlmAf0] = (nav_bits(w, 0, 7) << 3) | nav_bits(w, 19, 21);
      put_field(r, kAlmAf1, w, 8, 18);
      break;
  }
}

void store_almanac_word(Vestor& v, uint32_t word, unsigned index) {
  SvdState& st = v.svd;
  // Only index 2 carries the page ID; the words after it rely on the page remembered here. ID 1
  // selects record 0 and ID 32 record 31, while for ID 0 the unsigned subtraction wraps to a huge
  // number.
  if (index == 2) st.almanac_page = nav_bits(word, 2, 7) - 1u;
  // Page IDs 0 and 33-63 carry no satellite's almanac.
  if (st.almanac_page >= kWorkRecords) return;
  const unsigned page = st.almanac_page;
  st.almanac_mask |= 1u << page;
  AlmanacRecord a = read_work_record<11>(st.almanac_file, page);
  RawAlmanacRecord raw = read_work_record<11>(st.raw_almanac_file, page);
  show_extraction_status(v, "Extracting Almanac Data ..........", 1, 0);
  a[kAlmPreamble] = st.last_preamble;
  raw[1] = st.last_tlm;
  raw[2] = st.last_how;
  // TLM and HOW take slots 1 and 2, so indexes 2 to 9 land in slots 3 to 10, the last of the 11.
  // Slot 0 is left as read.
  raw[index + 1] = word;
  store_almanac_fields(a, index, word);
  write_work_record(st.almanac_file, page, a);
  write_work_record(st.raw_almanac_file, page, raw);
}

void store_utc_word(Vestor& v, uint32_t word, unsigned index) {
  SvdState& st = v.svd;
  if (index == 2) {
    st.almanac_page = nav_bits(word, 2, 7) - 1u;
    // Created once, at the first page ID seen, whatever page that is; later pages keep the values
    // already collected.
    if (!st.utc_record) st.utc_record.emplace();
  }
  // Words of other subframe 4 pages stop here. The UTC page, 55, is in turn beyond the almanac
  // records, so store_almanac_word turns it away.
  if (!st.utc_record || st.almanac_page != kUtcPage) return;
  show_extraction_status(v, "Extracting UTC Data..........", 1, 0);
  UtcRecord& u = *st.utc_record;
  switch (index) {
    case 5: u.a1 = nav_bits(word, 0, 23); break;
    // A0 is 32 bits wide: these are its upper 24, and the low 8 come with index 7.
    case 6: u.a0_high = nav_bits(word, 0, 23); break;
    case 7:
      u.a0_low = static_cast<uint16_t>(nav_bits(word, 0, 7));
      u.tot = nav_bits(word, 8, 15);
      u.wn_t = nav_bits(word, 16, 23);
      break;
    case 8:
      u.delta_t_ls = nav_bits(word, 0, 7);
      u.wn_lsf = nav_bits(word, 8, 15);
      u.dn = nav_bits(word, 16, 23);
      break;
    case 9: u.delta_t_lsf = nav_bits(word, 0, 7); break;
  }
}

// One good word of a channel, data bits only.
void take_word(Vestor& v, uint32_t word, unsigned index, unsigned satellite) {
  SvdState& st = v.svd;
  if (index == 0) {
    st.last_preamble = nav_bits(word, 0, 7);
    st.last_tlm = word;
    return;
  }
  if (index == 1) {
    // Stays in force until the next HOW and decides where the words that follow are stored.
    st.subframe_id = nav_bits(word, 19, 21);
    st.last_how = word;
    return;
  }
  // Ephemeris records are kept for PRNs 1-32 only; a channel reporting another number feeds
  // the almanac and UTC parameters alone.
  const bool ephemeris = st.ephemeris && satellite >= 1 && satellite <= kWorkRecords;
  switch (st.subframe_id) {
    case 1:
      // Index 7 is the only word of subframe 1 that fills a field, so the others skip the file
      // access and do not set the mask.
      if (ephemeris && index == 7) store_ephemeris_word(v, word, satellite - 1, index);
      break;
    case 2:
    case 3:
      if (ephemeris) store_ephemeris_word(v, word, satellite - 1, index);
      break;
    case 4:
      if (st.utc) store_utc_word(v, word, index);
      if (st.almanac) store_almanac_word(v, word, index);
      break;
    case 5:
      if (st.almanac) store_almanac_word(v, word, index);
      break;
  }
}

}  // namespace

// An empty working directory gives the bare name, not a path starting with a slash.
std::string work_file_path(const Vestor& v, const char* name) {
  const std::string& dir = v.host.work_dir;
  return dir.empty() ? name : dir + "/" + name;
}

const char* start_svd_extraction(Vestor& v, SvdSelection sel) {
  SvdState& st = v.svd;
  // Must precede the reset below, which would overwrite the open file pointers and leak them.
  close_work_files(st);
  // Copied, not referenced, because the reset clears the originals; these answers carry over to
  // the new run.
  const std::string type = st.type_answer, fast = st.fast_answer;
  st = SvdState{};
  st.type_answer = type;
  st.fast_answer = fast;
  st.ephemeris = sel.ephemeris;
  st.almanac = sel.almanac;
  st.utc = sel.utc;
  // The chain stops at the first file that fails and returns its name; nullptr means success. UTC
  // alone opens no file.
  const char* failed = nullptr;
  if (sel.ephemeris &&
      !open_into(v, st.ephemeris_file, kEphemerisWorkFile, ShareMode::CreateReadWriteDenyWrite))
    failed = kEphemerisWorkFile;
  else if (sel.almanac &&
           !open_into(v, st.almanac_file, kAlmanacWorkFile, ShareMode::CreateReadWriteDenyWrite))
    failed = kAlmanacWorkFile;
  else if (sel.almanac && !open_into(v, st.raw_almanac_file, kRawAlmanacWorkFile,
                                     ShareMode::CreateReadWriteDenyWrite))
    failed = kRawAlmanacWorkFile;
  else if (sel.almanac &&
           !open_into(v, st.almanac_dump, kAlmanacDumpFile, ShareMode::WriteDenyWrite))
    failed = kAlmanacDumpFile;
  if (failed != nullptr) {
    close_work_files(st);
    // With the selections off, a later extract_subframes touches none of the closed files.
    st.ephemeris = st.almanac = st.utc = false;
  }
  return failed;
}

void extract_subframes(Vestor& v, const SubframeWords& words) {
  SvdState& st = v.svd;
  // Filled once per run, at the first frame, because the store functions read a record before they
  // write it.
  if (st.ephemeris && !st.ephemeris_files_ready) {
    fill_work_file<26>(st.ephemeris_file);
    st.ephemeris_files_ready = true;
  }
  if (st.almanac && !st.almanac_files_ready) {
    fill_work_file<11>(st.almanac_file);
    fill_work_file<11>(st.raw_almanac_file);
    st.almanac_files_ready = true;
  }
  for (const ChannelSubframeWords& ch : words) {
    // A first index outside the subframe's ten words names no word; the channel is skipped.
    if (ch.first_index > 9) continue;
    unsigned index = ch.first_index;
    for (uint32_t word : ch.words) {
      // A bad first word drops the channel's second word as well.
      if (word == 0 || (word & kStatusMask) != kStatusGood) break;
      // The status bits are removed so that the stored TLM, HOW and raw almanac words hold data
      // only.
      take_word(v, word & kDataBits, index, ch.satellite);
      // After index 9 comes 0: the channel's second word is then the TLM of the next subframe.
      index = (index + 1) % 10;
    }
  }
}

void show_extraction_status(Vestor& v, std::string_view text, int kind, int number) {
  std::string line(text);
  // The number appears for kind 2 only; other kinds ignore it.
  if (kind == 2) line += " " + std::to_string(number);
  show_prompt_message(v, line);
}
