#include "korvane/korvane_almanac.h"

#include <cstdio>

#include "binproto/frame_checksum.h"
#include "files/almanac_transfer.h"
#include "korvane/korvane_fields.h"
#include "korvane/korvane_words.h"
#include "console/prompt_line.h"
#include "console/screen_output.h"
#include "vestor.h"

namespace {

constexpr uint16_t kAlmanacUpload = 205;
constexpr int kRecordWords = kKorvaneAlmanacRecordBytes / 2;  // 43
constexpr uint16_t kKorvaneFlags = 0x1000;

// The negated sum of the words kept to its low 8 bits, as the receiver's own records carry it.
uint16_t check_byte(const uint16_t* words, int count) {
  unsigned sum = 0;
  for (int i = 0; i < count; ++i) sum += words[i];
  return static_cast<uint16_t>((0u - sum) & 0xFFu);
}

// Message 205 of 37 data words: 1, the expected and received counts, and words 13-46 of the
// received message.
void build_record(const KorvaneState& s, FrameView frame, uint16_t (&record)[kRecordWords]) {
  record[0] = kFrameSync;
  record[1] = kAlmanacUpload;
  record[2] = kRecordWords - 6;
  record[3] = kKorvaneFlags;
  record[4] = check_byte(record, 4);
  record[5] = 1;
  record[6] = s.almanac_expected;
  record[7] = s.almanac_received;
  for (int i = 0; i < 34; ++i) record[8 + i] = korvane_word(frame, Korvane104Words::kRecord + i);
  record[42] = check_byte(record + 5, 37);
}

}  // namespace

void take_korvane_almanac_record(Vestor& v, FrameView frame) {
  KorvaneState& s = v.korvane;
  ++s.almanac_received;
  char text[96];
  std::snprintf(text, sizeof text, "ALMANAC FOR SV #%2d, %2d OF %2d,  REFERENCE WEEK -> %d",
                static_cast<int16_t>(korvane_word(frame, Korvane104Words::kSatellite)),
                s.almanac_received, s.almanac_expected,
                static_cast<int16_t>(korvane_word(frame, Korvane104Words::kReferenceWeek)));
  show_prompt_message(v, text);

  uint16_t record[kRecordWords];
  build_record(s, frame, record);
  // Records past the store's 46 are not kept: the file then holds the first 46.
  if (s.almanac_fill + kKorvaneAlmanacRecordBytes <= kKorvaneAlmanacStoreBytes) {
    for (int i = 0; i < kRecordWords; ++i) {
      s.almanac_store[static_cast<size_t>(s.almanac_fill++)] = static_cast<uint8_t>(record[i]);
      s.almanac_store[static_cast<size_t>(s.almanac_fill++)] = static_cast<uint8_t>(record[i] >> 8);
    }
  }
  const bool last = s.almanac_received == s.almanac_expected;
  note_almanac_store_progress(v, last);
  if (last) {
    const int failed = store_almanac_file(
        v, std::span<const uint8_t>(s.almanac_store).first(static_cast<size_t>(s.almanac_fill)));
    s.almanac_expected = 0;
    s.almanac_received = 0;
    s.almanac_fill = 0;
    // A file that could not be written stays said on the prompt line.
    if (failed == 0) clear_prompt_line(v);
  }
}
