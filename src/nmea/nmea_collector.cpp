#include "nmea/nmea_collector.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "console/frame_bookkeeping.h"
#include "console/prompt_line.h"
#include "console/screen_output.h"
#include "console/seen_painting.h"
#include "counters/counter_lists.h"
#include "nmea/nmea_dispatch.h"
#include "vestor.h"

namespace {

constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
// The echo holds what the prompt line shows of a sentence: its columns 1-78.
constexpr size_t kEchoShown = kPromptLastColumn;

// Back to searching for a '$'.
void leave_sentence(NmeaCollector& c) {
  c.byte_count = 0;
  c.in_sentence = false;
  c.cr_seen = false;
  c.star_seen = false;
}

void end_sentence(NmeaCollector& c) {
  // Only the bytes of this sentence were written since the buffer was last blanked.
  std::fill_n(c.buffer.begin(), std::min<size_t>(c.buffer.size(), size_t(c.byte_count) + 1), ' ');
  leave_sentence(c);
}

void overflow(Vestor& v) {
  NmeaCollector& c = v.nmea.collector;
  leave_sentence(c);
  ring_bells(v, 1);
  ++v.shell.overflow_count;
  char text[80];
  std::snprintf(text, sizeof text, "MESSAGE BUFFER OVERFLOWS %ld, CHECK MESSAGE PROTOCOL!",
                static_cast<long>(v.shell.overflow_count));
  show_prompt_message(v, text);
  c.buffer.fill('\0');
}

void paint_echo(Vestor& v) {
  NmeaSeenEcho& e = v.nmea.seen.echo;
  show_prompt_message(v, std::string_view(e.text.data(), e.length));
}

// The sentence on the prompt line, control bytes shown as blanks so that none moves the text
// position or rings the bell. Only the latest echo can be seen: it is painted when seen.
void echo_sentence(Vestor& v, std::string_view sentence) {
  if (v.shell.screen_never_seen) return;  // only the painter reads the echo
  NmeaSeenEcho& e = v.nmea.seen.echo;
  size_t n = std::min(sentence.size(), kEchoShown);
  for (size_t i = 0; i < n; ++i) {
    auto b = static_cast<unsigned char>(sentence[i]);
    e.text[i] = b < 0x20 ? ' ' : static_cast<char>(b);
  }
  e.length = static_cast<uint8_t>(n);
  paint_when_seen(v, paint_echo);
}

// The relaxed reading: a CR or an LF alone ends a sentence, and outside a sentence one (the LF
// of a CR LF, an empty line) is neither a sentence nor a stray byte.
bool relaxed_line_end(const Vestor& v, uint8_t b) {
  return v.nmea.relaxed && (b == kCr || b == kLf);
}

uint8_t checksum_digit(const Vestor& v, uint8_t b) {
  if (v.nmea.relaxed && b >= 'a' && b <= 'f') return static_cast<uint8_t>(b - 'a' + 10);
  return nmea_checksum_digit(b);
}

// `end` is the position of the byte that ended the sentence: the CR of its CR LF, or in the
// relaxed reading the CR or LF itself.
void complete_sentence(Vestor& v, int end) {
  NmeaCollector& c = v.nmea.collector;
  c.between_sentences = true;
  bool good = true;
  if (c.star_seen) {
    // A '*' was stored before the end, so both digit positions lie inside the sentence (the
    // first may be the '$').
    uint8_t first = checksum_digit(v, static_cast<uint8_t>(c.buffer[size_t(end) - 2]));
    uint8_t second = checksum_digit(v, static_cast<uint8_t>(c.buffer[size_t(end) - 1]));
    auto sent = static_cast<uint16_t>(static_cast<uint8_t>(first << 4) | second);
    good = sent == c.checksum;
  }
  if (good) {
    c.buffer[size_t(end)] = '\0';
    std::string_view sentence(c.buffer.data(), size_t(end));
    echo_sentence(v, sentence);
    dispatch_nmea_sentence(v, c.buffer.data() + 1, end - 1);
    note_frame_end(v);
  } else {
    count_nmea(v, "NCSUM");
    pause_or_wait_after_frame(v);
  }
  end_sentence(c);
}

}  // namespace

uint8_t nmea_checksum_digit(uint8_t b) {
  if (b >= '0' && b <= '9') return static_cast<uint8_t>(b - '0');
  if (b >= 'A' && b <= 'F') return static_cast<uint8_t>(b - 'A' + 10);
  return b;
}

void consume_nmea_byte(Vestor& v, uint8_t byte) {
  NmeaCollector& c = v.nmea.collector;
  if (!c.in_sentence) {
    if (byte == '$') {
      c.in_sentence = true;
      c.byte_count = 0;
      c.checksum = 0;
      c.buffer[0] = '$';
    } else if (relaxed_line_end(v, byte)) {
      // relaxed: the LF of a CR LF or an empty line, which is no sync error
    } else if (c.between_sentences && byte != ' ') {
      ++v.display.syner;
      c.between_sentences = false;
    }
    return;
  }
  if (c.byte_count >= kNmeaBufferSize - 1) {
    overflow(v);
    return;
  }
  ++c.byte_count;
  c.buffer[static_cast<size_t>(c.byte_count)] = static_cast<char>(byte);
  c.between_sentences = false;
  if (relaxed_line_end(v, byte)) {
    complete_sentence(v, c.byte_count);
    return;
  }
  if (byte == kCr) {
    c.cr_seen = true;
  } else if (byte == kLf && c.cr_seen) {
    complete_sentence(v, c.byte_count - 1);  // the LF is at the count, the CR before it
    return;
  } else if (byte == '*') {
    c.star_seen = true;
  }
  if (!c.star_seen) c.checksum ^= byte;
}

namespace {

constexpr uint64_t kEachByte = 0x0101010101010101u;

// The bytes of `w` equal to `b`, marked by their high bits; the lowest mark is always a true one
// (a mark above a true one may be false).
uint64_t bytes_equal(uint64_t w, uint8_t b) {
  const uint64_t x = w ^ (kEachByte * b);
  return (x - kEachByte) & ~x & (kEachByte * 0x80);
}

// A whole sentence of the usual form at the start of `bytes`, where the collector is between
// sentences in the default reading: '$', a text without '*', CR or LF, '*', two bytes that are
// neither CR nor LF, CR, LF, all of it within the buffer. Collected as the byte path collects
// it (the text stored and its bytes exclusive-ored, the '*' and what follows stored), eight
// bytes at a time, and completed as its LF completes it. Returns the bytes taken, or 0 when
// the sentence is not whole there or has another form (the byte path then takes it).
size_t take_whole_sentence(Vestor& v, std::span<const uint8_t> bytes, int64_t& position) {
  NmeaCollector& c = v.nmea.collector;
  // The relaxed reading ends a sentence at its CR already: it goes byte by byte.
  if (v.nmea.relaxed || c.in_sentence || bytes.empty() || bytes[0] != '$') return 0;
  const uint8_t* p = bytes.data();
  const size_t limit = std::min(bytes.size(), static_cast<size_t>(kNmeaBufferSize));
  uint64_t sum = 0;
  size_t star = 1;
  for (;; star += 8) {
    if (star + 8 > limit) {
      while (star < limit && p[star] != '*' && p[star] != kCr && p[star] != kLf) sum ^= p[star++];
      break;
    }
    uint64_t w;
    std::memcpy(&w, p + star, sizeof w);
    const uint64_t ends = bytes_equal(w, '*') | bytes_equal(w, kCr) | bytes_equal(w, kLf);
    if (ends != 0) {
      const int before = std::countr_zero(ends) / 8;
      sum ^= before == 0 ? 0 : w & (~uint64_t{0} >> (64 - 8 * before));
      star += static_cast<size_t>(before);
      break;
    }
    sum ^= w;
  }
  // The sentence's length; its last byte (the LF) lands at buffer index length - 1.
  const size_t length = star + 5;
  if (star >= limit || p[star] != '*' || length > bytes.size() ||
      length > static_cast<size_t>(kNmeaBufferSize))
    return 0;
  for (size_t k = star + 1; k < star + 3; ++k)
    if (p[k] == kCr || p[k] == kLf) return 0;
  if (p[star + 3] != kCr || p[star + 4] != kLf) return 0;
  sum ^= sum >> 32;
  sum ^= sum >> 16;
  sum ^= sum >> 8;
  std::memcpy(c.buffer.data(), p, length);
  c.in_sentence = true;
  c.byte_count = static_cast<int16_t>(length - 1);
  c.checksum = static_cast<uint16_t>(sum & 0xFF);
  c.star_seen = true;
  c.cr_seen = true;
  c.between_sentences = false;
  position += static_cast<int64_t>(length);
  complete_sentence(v, c.byte_count - 1);  // the LF is at the count, the CR before it
  return length;
}

}  // namespace

size_t consume_nmea_bytes(Vestor& v, std::span<const uint8_t> bytes, int64_t& position,
                          bool (*next_sentence_too)(const Vestor&)) {
  NmeaCollector& c = v.nmea.collector;
  size_t i = 0;
  while (i < bytes.size()) {
    if (size_t whole = take_whole_sentence(v, bytes.subspan(i), position); whole > 0) {
      i += whole;
      if (v.shell.pause || next_sentence_too == nullptr || !next_sentence_too(v)) break;
      v.shell.frame_ended = false;
      continue;
    }
    // Inside a sentence the bytes that end nothing (no CR, LF or '*', room left) are only
    // stored and summed: they go in at once.
    if (c.in_sentence) {
      const size_t start = i;
      uint16_t sum = 0;
      int count = c.byte_count;
      for (; i < bytes.size() && count < kNmeaBufferSize - 1; ++i) {
        uint8_t b = bytes[i];
        if (b == kCr || b == kLf || b == '*') break;
        c.buffer[static_cast<size_t>(++count)] = static_cast<char>(b);
        sum ^= b;
      }
      if (i > start) {
        c.byte_count = static_cast<int16_t>(count);
        if (!c.star_seen) c.checksum ^= sum;
        c.between_sentences = false;
        position += static_cast<int64_t>(i - start);
        continue;
      }
    }
    ++position;
    consume_nmea_byte(v, bytes[i++]);
    if (v.shell.frame_ended || v.shell.pause) break;
  }
  return i;
}

void reset_nmea_collector(Vestor& v) {
  NmeaCollector& c = v.nmea.collector;
  c.byte_count = kNmeaBufferSize;  // blanks the whole buffer, whatever an overflow left there
  end_sentence(c);
  c.buffer.back() = '\0';
}
