#include "dispatch/frame_collector.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cstdio>
#include <span>

#include "binproto/frame_checksum.h"
#include "console/frame_bookkeeping.h"
#include "console/prompt_line.h"
#include "console/screen_output.h"
#include "counters/counter_table.h"
#include "dispatch/talvex_dispatch.h"
#include "korvane/korvane_dispatcher.h"
#include "vestor.h"

namespace {

constexpr uint8_t kSyncLow = 0xFF;
constexpr uint8_t kSyncHigh = 0x81;
constexpr int kWordCountEnd = 6;  // bytes held once word 3 (the data word count) has arrived
constexpr size_t kPrefetchAhead = 1024;

void end_frame(BinprotoState& s) {
  s.expected_length = kHeaderOnlyFrameBytes;
  s.byte_count = 0;
  s.in_frame = false;
}

void report_error(Vestor& v, const char* message) {
  ring_bells(v, 1);
  show_prompt_message(v, message);
}

void overflow(Vestor& v) {
  BinprotoState& s = v.bin;
  s.byte_count = 0;
  s.in_frame = false;
  ++v.shell.overflow_count;
  ++v.display.bufov;
  char text[80];
  std::snprintf(text, sizeof text, "MESSAGE BUFFER OVERFLOWS %ld, CHECK MESSAGE PROTOCOL!",
                static_cast<long>(v.shell.overflow_count));
  report_error(v, text);
  s.rx_frame.fill(0);
}

void header_error(Vestor& v) {
  ++v.display.hcsum;
  report_error(v, "HEADER CHECKSUM ERROR");
  end_frame(v.bin);
}

// The word count has arrived (the header's first six bytes are held): the frame's length is
// known. Returns false when the count cannot describe a frame and the frame was dropped.
bool take_word_count(Vestor& v) {
  BinprotoState& s = v.bin;
  int n = static_cast<int16_t>(s.rx_frame[2]);
  if (n < 0) {
    // A negative word count cannot describe a frame: the header is damaged. Drop it at once
    // as a bad header, so the search for the next sync word starts with the following byte
    // instead of swallowing up to a whole buffer of good frames before overflowing.
    header_error(v);
    return false;
  }
  s.expected_length = frame_bytes_for_words(n);
  return true;
}

// Words sum to 0 modulo 65,536 when they include a correct checksum.
bool sums_to_zero(std::span<const uint16_t> words) { return frame_checksum(words) == 0; }

// A checked TALVEX frame, in the copy the decoders read, is dispatched, counted and tabled.
void hand_on_talvex_frame(Vestor& v) {
  dispatch_talvex_frame(v);
  mark_counter_table(v);
  note_frame_end(v);
  end_frame(v.bin);
}

// The same for a checked KORVANE frame, handed to its dispatcher as it lies.
void hand_on_korvane_frame(Vestor& v, FrameView frame) {
  dispatch_korvane_frame(v, frame);
  mark_counter_table(v);
  note_frame_end(v);
  end_frame(v.bin);
}

void complete_frame(Vestor& v) {
  BinprotoState& s = v.bin;
  std::span<const uint16_t> words(s.rx_frame);
  if (!sums_to_zero(words.first(5))) {
    header_error(v);
    return;
  }
  if (s.expected_length > 12) {
    size_t n = static_cast<size_t>((s.expected_length - 12) / 2);
    if (!sums_to_zero(words.subspan(5, n + 1))) {
      ++v.display.dcsum;
      report_error(v, "DATA CHECKSUM ERROR");
      end_frame(s);
      return;
    }
  }
  size_t held_words = static_cast<size_t>(s.byte_count / 2);
  if (v.shell.protocol == KorvaneBinary) {
    hand_on_korvane_frame(v, words.first(held_words));
    return;
  }
  if (v.shell.protocol == TalvexBinary) {
    // Words past this frame keep what earlier frames left in the copy.
    std::copy_n(s.rx_frame.begin(), held_words, s.frame_copy.begin());
    hand_on_talvex_frame(v);
    return;
  }
  note_frame_end(v);
  end_frame(s);
}

// Where it sees that a length is at most a frame's, the compiler makes the copy a string
// instruction, which for a frame's hundred bytes is several times slower than the C library's
// copy: the empty statement hides what the length can be.
void copy_frame_bytes(void* to, const void* from, size_t n) {
  asm("" : "+r"(n));
  std::memcpy(to, from, n);
}

// The search for a sync word starts afresh and finds one at the start of `bytes`, with at
// least `held` bytes of the frame there.
bool sync_word_starts(const BinprotoState& s, std::span<const uint8_t> bytes, size_t held) {
  return !s.in_frame && !s.sync_armed && bytes.size() >= held && bytes[0] == kSyncLow &&
         bytes[1] == kSyncHigh;
}

// A whole frame with good checksums at the start of `bytes`, where the search for a sync word
// starts afresh: checked where it lies in the playback block and copied once, into the copy the
// decoders read (TALVEX) or the one the KORVANE dispatcher is handed, instead of being gathered
// in the receive buffer first. Returns the bytes it took, or 0 when the frame is not whole
// there, is damaged, or is too long (the byte path then takes it, and reports what is wrong,
// as always). What the program does with the frame is the same as after gathering it: only the
// receive buffer, which nothing reads once a frame is complete, is not written.
size_t take_whole_frame(Vestor& v, std::span<const uint8_t> bytes) {
  if constexpr (std::endian::native != std::endian::little) return 0;
  BinprotoState& s = v.bin;
  if ((v.shell.protocol != TalvexBinary && v.shell.protocol != KorvaneBinary) ||
      !sync_word_starts(s, bytes, static_cast<size_t>(kHeaderOnlyFrameBytes)))
    return 0;
  const int n = static_cast<int16_t>(bytes[4] | (bytes[5] << 8));
  if (n < 0) return 0;
  // A played capture is read in place from the system's memory, not from the processor's
  // cache: the bytes about ten frames ahead are asked for now (two lines a frame, about what a
  // frame is long), so that they are there when their turn comes, also while the extraction's
  // threads share the memory's time. Half as far ahead was 10 % slower with LLA extraction.
  if (bytes.size() > kPrefetchAhead + 64) {
    __builtin_prefetch(bytes.data() + kPrefetchAhead);
    __builtin_prefetch(bytes.data() + kPrefetchAhead + 64);
  }
  const int length = frame_bytes_for_words(n);
  if (length > kFrameMaxBytes || static_cast<size_t>(length) > bytes.size()) return 0;
  if (sum_of_frame_words(bytes.data(), 0, 5) != 0) return 0;
  if (length > 12 && sum_of_frame_words(bytes.data(), 5, static_cast<size_t>(n) + 1) != 0) return 0;
  // Words past this frame keep what earlier frames left in the copy.
  copy_frame_bytes(s.frame_copy.data(), bytes.data(), static_cast<size_t>(length));
  return static_cast<size_t>(length);
}

// Stores bytes of the frame in progress as consume_binary_byte does: byte k of the frame is the
// low (k even) or high (k odd) byte of word k / 2.
void store_frame_bytes(BinprotoState& s, std::span<const uint8_t> bytes) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(reinterpret_cast<uint8_t*>(s.rx_frame.data()) + s.byte_count, bytes.data(),
                bytes.size());
    s.byte_count += static_cast<int>(bytes.size());
  } else {
    for (uint8_t byte : bytes) {
      uint16_t& word = s.rx_frame[static_cast<size_t>(s.byte_count / 2)];
      word = s.byte_count % 2 == 0 ? byte : static_cast<uint16_t>(word | (byte << 8));
      ++s.byte_count;
    }
  }
}

}  // namespace

// Used where the byte stream jumps (start-up, a new playback, a step back, live data after a
// playback): a sync byte seen before the jump must not pair with the first byte after it, or
// the first frame there is lost.
void reset_frame_collector(Vestor& v) {
  end_frame(v.bin);
  v.bin.sync_armed = false;
}

void consume_binary_byte(Vestor& v, uint8_t byte) {
  BinprotoState& s = v.bin;
  if (!s.in_frame) {
    if (byte == kSyncLow && !s.sync_armed) {
      s.sync_armed = true;
      return;
    }
    if (byte == kSyncHigh && s.sync_armed) {
      s.rx_frame[0] = kFrameSync;
      s.byte_count = 2;
      s.in_frame = true;
    }
    s.sync_armed = false;
    return;
  }
  if (s.byte_count >= kFrameMaxBytes) {
    overflow(v);
    return;
  }
  uint16_t& word = s.rx_frame[static_cast<size_t>(s.byte_count / 2)];
  if (s.byte_count % 2 == 0)
    word = byte;
  else
    word = static_cast<uint16_t>(word | (byte << 8));
  ++s.byte_count;

  if (s.byte_count == kWordCountEnd && !take_word_count(v)) return;
  if (s.byte_count == s.expected_length) complete_frame(v);
}

size_t consume_binary_bytes(Vestor& v, std::span<const uint8_t> bytes, int64_t& position,
                            bool (*next_frame_too)(const Vestor&)) {
  BinprotoState& s = v.bin;
  size_t i = 0;
  while (i < bytes.size()) {
    if (size_t whole = take_whole_frame(v, bytes.subspan(i)); whole > 0) {
      i += whole;
      position += static_cast<int64_t>(whole);
      if (v.shell.protocol == KorvaneBinary)
        hand_on_korvane_frame(v, FrameView(s.frame_copy).first(whole / 2));
      else
        hand_on_talvex_frame(v);
      if (next_frame_too == nullptr || !next_frame_too(v)) return i;
      continue;
    }
    // A sync word where the search for one starts afresh, with the word count behind it in
    // the buffer: the six bytes go in at once, as one by one they would.
    if (sync_word_starts(s, bytes.subspan(i), static_cast<size_t>(kWordCountEnd))) {
      s.rx_frame[0] = kFrameSync;
      s.byte_count = 2;
      s.in_frame = true;
      store_frame_bytes(s, bytes.subspan(i + 2, kWordCountEnd - 2));
      i += kWordCountEnd;
      position += kWordCountEnd;
      take_word_count(v);
      continue;
    }
    // Inside a frame whose length is known, the bytes up to its end (or to the buffer's end)
    // are only stored: they go in at once.
    if (s.in_frame && s.byte_count >= kWordCountEnd && s.byte_count < s.expected_length &&
        s.byte_count < kFrameMaxBytes) {
      size_t want = static_cast<size_t>(std::min(s.expected_length, kFrameMaxBytes) - s.byte_count);
      size_t take = std::min(want, bytes.size() - i);
      store_frame_bytes(s, bytes.subspan(i, take));
      i += take;
      position += static_cast<int64_t>(take);
      if (s.byte_count == s.expected_length) {
        complete_frame(v);
        return i;
      }
      continue;
    }
    ++position;
    consume_binary_byte(v, bytes[i++]);
    if (v.shell.frame_ended || v.shell.pause) break;
  }
  return i;
}
