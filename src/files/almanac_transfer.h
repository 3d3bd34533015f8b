// STORE ALMANAC (Shift+F8) and LOAD ALMANAC (Shift+F12) in TALVEX binary and KORVANE binary:
// the receiver's almanac to "ALMANAC.GPS" and such a file back to a receiver.
//
// A file chosen for loading is read and checked whole before anything is sent: a short,
// truncated, oversized or garbled file is refused on the prompt line and nothing of it goes out.
#pragma once

#include <cstdint>
#include <span>

#include "binproto/word_access.h"

struct Vestor;

// The KORVANE upload rates asked for, records a second.
constexpr int16_t kAlmanacRateMin = 1;
constexpr int16_t kAlmanacRateMax = 4;

// Shift+F8: asks the receiver for its almanac (message 1040 query, or KORVANE message 207).
void store_almanac_command(Vestor& v);
// Shift+F12: choose the file, in KORVANE binary ask the upload rate, send the first record.
void load_almanac_command(Vestor& v);

// Asks for the file ("SELECT FILE -> " ALMANAC.GPS or OTHER) and reads it in the selected
// protocol's form. 0 when its frames are ready to send, 1 when cancelled or refused.
int choose_almanac_file(Vestor& v);
// Sends the next record of the chosen file: in TALVEX binary the whole almanac, in KORVANE
// binary one message 205; past the last record the upload is over. 1 when no file is open.
int send_next_almanac_record(Vestor& v);
// The receiver acknowledged a message 205: after the pacing of the upload rate, the next record.
void almanac_record_acknowledged(Vestor& v);

// A store ends when the receiver sends nothing of its almanac for this long.
constexpr double kAlmanacStoreQuietSeconds = 10.0;

// The receiver's almanac came on: `done` when the file has been written, else a record or the
// announcement of the records (which restarts the wait).
void note_almanac_store_progress(Vestor& v, bool done);
// Once a main-loop pass: a store whose records stopped coming is given up, with its message,
// and a partial KORVANE store is discarded.
void almanac_store_pass(Vestor& v);

// Creates "ALMANAC.GPS" with these bytes. 0 when written, 1 when it cannot be created or
// written whole.
int store_almanac_file(Vestor& v, std::span<const uint8_t> bytes);
