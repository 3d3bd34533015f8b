// The almanac file "ALMANAC.GPS". The first byte picks the form (even TALVEX, odd KORVANE); the
// rest is read as a file of that form: a good file gives exactly its records' words, each under
// its message header, and a refused one gives no frame at all, so that nothing half is sent.
// The same bytes are then taken as what a receiver sent (a message 1040, or a run of KORVANE
// messages 104), and the file the program writes from them reads back to the words received.
#include <algorithm>

#include "binproto/frame_checksum.h"
#include "files/almanac_file.h"
#include "fuzz_program.h"
#include "korvane/korvane_almanac.h"

namespace {

uint16_t word_at(std::span<const uint8_t> bytes, size_t index) {
  return static_cast<uint16_t>(bytes[2 * index] | (bytes[2 * index + 1] << 8));
}

// The input's bytes as little-endian words, padded with zeros to at least `count`.
std::vector<uint16_t> words_of(std::span<const uint8_t> bytes, size_t count) {
  std::vector<uint16_t> w(std::max(count, bytes.size() / 2));
  for (size_t i = 0; i < bytes.size() / 2; ++i) w[i] = word_at(bytes, i);
  return w;
}

void check_read(std::span<const uint8_t> bytes, AlmanacForm form) {
  const AlmanacFrames read = parse_almanac_file(bytes, form);
  fuzz::check(read.refusal.empty() != read.frames.empty(), "a file both refused and read, or neither");
  if (!read.refusal.empty()) return;
  const bool talvex = form == AlmanacForm::Talvex;
  const size_t record_bytes = talvex ? kTalvexAlmanacFileBytes : kKorvaneAlmanacBytes;
  const size_t frame_words = talvex ? kTalvexAlmanacFrameWords : kKorvaneAlmanacFrameWords;
  fuzz::check(bytes.size() == read.frames.size() * record_bytes, "records read from part of a file");
  fuzz::check(read.frames.size() <= (talvex ? 1 : kAlmanacStoreRecords), "more records than the store holds");
  for (size_t r = 0; r < read.frames.size(); ++r) {
    const std::vector<uint16_t>& f = read.frames[r];
    fuzz::check(f.size() == frame_words, "a record of the wrong length");
    fuzz::check(f[0] == kFrameSync && f[1] == (talvex ? kTalvexAlmanacMessage : kKorvaneAlmanacMessage) &&
                    f[2] == (talvex ? kTalvexAlmanacDataWords : kKorvaneAlmanacDataWords),
                "a record without its message header");
    for (size_t i = 0; i < frame_words; ++i)
      fuzz::check(f[i] == word_at(bytes, r * record_bytes / 2 + i), "a record's words differ from the file's");
  }
}

// The bytes as a received message 1040: the record written from it reads back to its words.
void check_talvex_written(std::span<const uint8_t> bytes) {
  const std::vector<uint16_t> m1040 = words_of(bytes, 424);
  const auto record = talvex_almanac_record(m1040);
  const AlmanacFrames read = parse_almanac_file(record, AlmanacForm::Talvex);
  fuzz::check(read.refusal.empty() && read.frames.size() == 1, "a written TALVEX almanac was refused");
  const std::vector<uint16_t>& f = read.frames[0];
  fuzz::check(f[4] == m1040[4], "word 5 of the written almanac");
  for (size_t w = 6; w <= 5 + kTalvexAlmanacDataWords; ++w)
    fuzz::check(f[w - 1] == m1040[w + 1], "a written TALVEX almanac read back to other words");
}

// The bytes as messages 104 of 47 words each, as many as the first word says (1 to 60): the
// file written after the last reads back to the first 46 records with their words.
void check_korvane_written(std::span<const uint8_t> bytes) {
  constexpr size_t kWords = 47;
  const size_t count = bytes.size() < 2 ? 1 : word_at(bytes, 0) % 60 + 1;
  const std::vector<uint16_t> words = words_of(bytes, count * kWords);
  std::remove((fuzz::work_folder() + "/" + kAlmanacFile).c_str());
  fuzz::Program p({"-C1KB"});
  p.v.korvane.almanac_expected = static_cast<uint16_t>(count);
  for (size_t r = 0; r < count; ++r)
    take_korvane_almanac_record(p.v, FrameView(words).subspan(r * kWords, kWords));
  fuzz::check_screen(p);
  const std::string file = fuzz::read_file(kAlmanacFile);
  const AlmanacFrames read = parse_almanac_file(
      std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size()), AlmanacForm::Korvane);
  fuzz::check(read.refusal.empty(), "a written KORVANE almanac was refused");
  fuzz::check(read.frames.size() == std::min(count, kAlmanacStoreRecords), "records lost or made up");
  for (size_t r = 0; r < read.frames.size(); ++r) {
    const std::vector<uint16_t>& f = read.frames[r];
    fuzz::check(f[6] == count && f[7] == r + 1, "a written record's numbering");
    for (size_t i = 0; i < 34; ++i)
      fuzz::check(f[8 + i] == words[r * kWords + 12 + i], "a written KORVANE almanac read back to other words");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::span<const uint8_t> bytes(data + 1, size - 1);
  if ((data[0] & 1) == 0) {
    check_read(bytes, AlmanacForm::Talvex);
    check_talvex_written(bytes);
  } else {
    check_read(bytes, AlmanacForm::Korvane);
    check_korvane_written(bytes);
  }
  return 0;
}
