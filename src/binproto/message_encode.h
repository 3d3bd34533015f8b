// The encoder dispatch of the TALVEX commands and the two header-built requests.
#pragma once

#include <cstdint>

#include "binproto/word_access.h"

struct Vestor;

// Flags of every TALVEX command frame.
constexpr uint16_t kCommandFlags = 0x0700;
// Flags of a query: a header-only frame asking for the numbered message once.
constexpr uint16_t kQueryFlags = 0x0F00;

// Writes words 1-4 (sync, number, N, 0x0700) and the N data words of command `number` into
// `frame` from its record in v.bin.records and its option bits, and returns 1. Any other
// number shows " UNSUPPORTED BINARY MESSAGE %04d" on the prompt line, leaves the frame as it
// was and returns 0. A frame too short for the message is left alone as well.
int encode_message(Vestor& v, FrameSpan frame, uint16_t number);

// The prompt line names a message number no table here knows.
void show_unsupported_message(Vestor& v, uint16_t number);

// The data word count N of a command `encode_message` builds, or -1 for another number.
int encoded_data_words(uint16_t number);

struct HeaderRequest {
  uint16_t number;
  uint16_t flags;
};

struct LogRequest {
  uint16_t number;
  uint16_t flags;
  uint16_t trigger;
  uint16_t interval;
  uint16_t offset;
};

// Words 1-4 = sync, number, 0, flags: a header-only frame.
void build_header_frame(FrameSpan frame, const HeaderRequest& request);
// Words 1-4 = sync, number, 3, flags; word 6 = trigger, word 7 = offset, word 8 = interval.
void build_log_request(FrameSpan frame, const LogRequest& request);
