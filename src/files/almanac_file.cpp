/*
 * Converts between almanac file bytes and message frames of 16-bit words. Reading goes through
 * parse_almanac_file, which picks the parser for the form; sizes are checked before any word is
 * read, and the result holds either frames or a refusal text. Writing starts from a received
 * message 1040, which talvex_almanac_record rearranges into the single record of a TALVEX file.
 */
#include "files/almanac_file.h"

#include <cstdio>

#include "binproto/frame_checksum.h"
#include "binproto/talvex_words.h"

namespace {

// Does no range check: the caller must have made sure that both bytes exist. Bytes 34 12
// (hexadecimal) give 0x1234.
uint16_t word_at(std::span<const uint8_t> bytes, size_t word_index) {
  size_t b = 2 * word_index;
  return static_cast<uint16_t>(bytes[b] | (bytes[b + 1] << 8));
}

std::vector<uint16_t> words_of(std::span<const uint8_t> bytes, size_t count) {
  std::vector<uint16_t> w(count);
  for (size_t i = 0; i < count; ++i) w[i] = word_at(bytes, i);
  return w;
}

// A frame header of the expected message: sync, number and data word count.
bool is_frame_of(std::span<const uint8_t> record, uint16_t number, int data_words) {
  return word_at(record, 0) == kFrameSync && word_at(record, 1) == number &&
         word_at(record, 2) == data_words;
}

std::string refusal(const char* format, size_t value) {
  char text[80];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Past the two size checks the file is exactly 846 bytes, or 423 words; the frame takes the first
// 422 and leaves the last one out.
AlmanacFrames parse_talvex(std::span<const uint8_t> bytes) {
  AlmanacFrames out;
  if (bytes.size() < kTalvexAlmanacFileBytes) {
    out.refusal = refusal("ALMANAC FILE TOO SHORT: %zu OF 846 BYTES!\a", bytes.size());
  } else if (bytes.size() > kTalvexAlmanacFileBytes) {
    out.refusal = "ALMANAC FILE TOO LONG: NOT ONE MESSAGE 1240!\a";
  } else if (!is_frame_of(bytes, kTalvexAlmanacMessage, kTalvexAlmanacDataWords)) {
    out.refusal = "ALMANAC FILE HOLDS NO MESSAGE 1240!\a";
  } else {
    out.frames.push_back(words_of(bytes, kTalvexAlmanacFrameWords));
  }
  return out;
}

AlmanacFrames parse_korvane(std::span<const uint8_t> bytes) {
  AlmanacFrames out;
  const size_t records = bytes.size() / kKorvaneAlmanacBytes;
  if (records > kAlmanacStoreRecords) {
    out.refusal = "ALMANAC FILE TOO LONG: MORE THAN 46 RECORDS!\a";
    return out;
  }
  // The record named is the incomplete one: 100 bytes are one whole record and 14 bytes over,
  // reported as record 2.
  if (bytes.size() % kKorvaneAlmanacBytes != 0) {
    out.refusal = refusal("ALMANAC FILE TRUNCATED IN RECORD %zu!\a", records + 1);
    return out;
  }
  for (size_t r = 0; r < records; ++r) {
    auto record = bytes.subspan(r * kKorvaneAlmanacBytes, kKorvaneAlmanacBytes);
    if (!is_frame_of(record, kKorvaneAlmanacMessage, kKorvaneAlmanacDataWords)) {
      out.refusal = refusal("ALMANAC RECORD %zu IS NOT A MESSAGE 205!\a", r + 1);
      // Records already accepted are dropped, so a refusal never comes with part of an almanac.
      out.frames.clear();
      return out;
    }
    out.frames.push_back(words_of(record, kKorvaneAlmanacFrameWords));
  }
  return out;
}

}  // namespace

std::array<uint8_t, kTalvexAlmanacFileBytes> talvex_almanac_record(FrameView frame_1040) {
  std::array<uint16_t, kTalvexAlmanacFileBytes / 2> words{};
  for (size_t i = 0; i < words.size(); ++i) words[i] = frame_word(frame_1040, static_cast<int>(i + 1));
  for (int w = 6; w <= 5 + kTalvexAlmanacDataWords; ++w)
    words[static_cast<size_t>(w - 1)] = frame_word(frame_1040, Words1040::kAlmanac + (w - 6));
  // The header must be written after the copying, since the first loop filled these words with
  // those of the 1040.
  words[0] = kFrameSync;
  words[1] = kTalvexAlmanacMessage;
  words[2] = kTalvexAlmanacDataWords;
  words[3] = 0x0700;
  std::array<uint8_t, kTalvexAlmanacFileBytes> bytes{};
  // Splitting by value gives low byte first on any machine: 1240 (0x04D8) is stored as D8 04.
  for (size_t i = 0; i < words.size(); ++i) {
    bytes[2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
  }
  return bytes;
}

AlmanacFrames parse_almanac_file(std::span<const uint8_t> bytes, AlmanacForm form) {
  // Caught before the parsers, because parse_korvane would take no bytes for zero records and
  // return no refusal.
  if (bytes.empty()) return {{}, "ALMANAC FILE IS EMPTY!\a"};
  return form == AlmanacForm::Talvex ? parse_talvex(bytes) : parse_korvane(bytes);
}

// Gives 847 bytes for TALVEX and 47 * 86 = 4042 for KORVANE, just enough for the parsers to see
// that a file is too long.
size_t almanac_file_limit(AlmanacForm form) {
  return form == AlmanacForm::Talvex ? kTalvexAlmanacFileBytes + 1
                                     : (kAlmanacStoreRecords + 1) * kKorvaneAlmanacBytes;
}
