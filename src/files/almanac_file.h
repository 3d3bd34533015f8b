// "ALMANAC.GPS": the receiver's almanac as ready-made frames of its family's almanac input
// message, 16-bit words low byte first.
//   TALVEX form: one 846-byte record, message 1240 of 417 data words (words 1-4 the header,
//     word 5 as received, words 6-422 the received 1040's words 8-424, word 423 not used).
//   KORVANE form: 86-byte records, one message 205 of 37 data words per satellite.
// The checksums in the file are never relied on: every frame is sent with fresh ones.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "binproto/word_access.h"
#include "korvane/korvane_state.h"

constexpr const char* kAlmanacFile = "ALMANAC.GPS";

enum class AlmanacForm { Korvane, Talvex };

constexpr uint16_t kTalvexAlmanacMessage = 1240;
constexpr uint16_t kTalvexAlmanacQueried = 1040;
constexpr int kTalvexAlmanacDataWords = 417;
constexpr size_t kTalvexAlmanacFileBytes = 846;
// Header and data words: what is sent of the record (the checksums are added afresh).
constexpr size_t kTalvexAlmanacFrameWords = 5 + kTalvexAlmanacDataWords;

constexpr uint16_t kKorvaneAlmanacMessage = 205;
constexpr int kKorvaneAlmanacDataWords = 37;
constexpr size_t kKorvaneAlmanacFrameWords = 6 + kKorvaneAlmanacDataWords;  // 43
constexpr size_t kKorvaneAlmanacBytes = 2 * kKorvaneAlmanacFrameWords;       // 86
static_assert(kKorvaneAlmanacBytes == kKorvaneAlmanacRecordBytes);
// The almanac store holds 46 whole KORVANE records.
constexpr size_t kAlmanacStoreRecords = kKorvaneAlmanacStoreBytes / kKorvaneAlmanacBytes;

// The TALVEX record made from a received message 1040 (frame words 1-424 or more): the
// 1040's words 8-424 moved down to words 6-422 under the 1240 header; words 5 and 423 are the
// 1040's own.
std::array<uint8_t, kTalvexAlmanacFileBytes> talvex_almanac_record(FrameView frame_1040);

// The frames an almanac file holds, header first (the words up to the data checksum, which the
// sender fills), or the refusal shown for a file that is not a whole almanac of this form.
struct AlmanacFrames {
  std::vector<std::vector<uint16_t>> frames;
  std::string refusal;  // empty when the file is good
};

AlmanacFrames parse_almanac_file(std::span<const uint8_t> bytes, AlmanacForm form);

// How many bytes of a file to read: one record more than the largest good file of the form,
// so that a longer file is refused as too long without being read to its end.
size_t almanac_file_limit(AlmanacForm form);
