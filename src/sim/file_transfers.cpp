/*
 * Holds the receiver's almanac, calibration and flash-loader state and plays its end of the
 * transfers. Power-on fills the tables; command frames then read or overwrite them, while raw
 * bytes pass through the flash loader, which claims them once an init block has begun. Answers are
 * appended as encoded frames to the caller's `pending` buffer, so the order of the calls is the
 * order on the wire.
 */
#include "sim/file_transfers.h"

#include <algorithm>
#include <cmath>

#include "binproto/frame_checksum.h"

namespace {

constexpr uint16_t kFlagQuery = 0x0800;
constexpr uint16_t kFlagsAck = 0x0300;
constexpr int kAlmanacSlots = 32;
constexpr int kAlmanacSlotWords = 13;

void append(std::vector<uint8_t>& out, uint16_t number, uint16_t flags,
            const std::vector<uint16_t>& data) {
  std::vector<uint8_t> bytes = encode_binary_frame(number, flags, data);
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// The time tag goes out low half first, as frame words 6 and 7: 0x00012345 becomes 0x2345, 0x0001.
// The held words follow from word 8.
template <size_t N>
void reply(std::vector<uint8_t>& out, uint16_t number, uint32_t time_tag,
           const std::array<uint16_t, N>& words) {
  std::vector<uint16_t> data{static_cast<uint16_t>(time_tag & 0xFFFF),
                             static_cast<uint16_t>(time_tag >> 16)};
  data.insert(data.end(), words.begin(), words.end());
  append(out, number, 0, data);
}

// A short frame replaces just the leading words and leaves the rest as they were; surplus words
// are dropped.
template <size_t N>
void take(std::array<uint16_t, N>& into, const std::vector<uint16_t>& data) {
  std::copy_n(data.begin(), std::min(N, data.size()), into.begin());
}

void status(std::vector<uint8_t>& out, uint16_t s) { append(out, 1180, 0, {s}); }

// A whole image block: the next is asked for, or the upload is complete; the options may ask
// once for a resend or end the answers.
void block_taken(SimFileTransfers& files, std::vector<uint8_t>& pending) {
  SimFlashLoader& f = files.flash;
  const int k = f.received + 1;
  // Blocks count from 1 here, so an option of 0 matches none. `received` is not advanced on a
  // resend and the caller empties `block`, so the repeated block comes back under the same number;
  // `resent` lets it through then.
  if (files.options.flash_resend_block == k && !f.resent) {
    f.resent = true;
    status(pending, 1);  // checksum failed
    status(pending, 5);
    return;
  }
  f.received = static_cast<uint16_t>(k);
  f.image.insert(f.image.end(), f.block.begin(), f.block.end());
  if (files.options.flash_abandon_block == k) {
    // `loading` stays set, so the loader goes on swallowing the sender's bytes without an answer.
    f.quiet = true;
    return;
  }
  status(pending, 0);  // checksum passed
  if (f.received >= f.blocks) {
    status(pending, 6);
    f.loading = false;
    return;
  }
  status(pending, 4);
}

}  // namespace

void sim_files_power_on(SimFileTransfers& files, const SkyModel& sky, const SimOptions& options) {
  files = SimFileTransfers{};
  files.options = options;
  // Word 1 the count of satellites, then a block of 13 words per slot: the PRN, its health
  // (0) and its orbit words: the satellite's orbit at power-on in the almanac's units.
  const double gps = options.start_unix_seconds - 315964800.0 + 18.0;
  files.almanac[0] = static_cast<uint16_t>(sky.count);
  for (int i = 0; i < std::min(sky.count, kAlmanacSlots); ++i) {
    const SimSatellite& s = sky.sats[static_cast<size_t>(i)];
    const SimOrbit o = sim_orbit(s.prn, gps);
    uint16_t* w = &files.almanac[static_cast<size_t>(1 + i * kAlmanacSlotWords)];
    // Divides by 2^exponent, rounds and keeps the low 16 bits, negatives in two's complement. An
    // eccentricity of 0.01 with exponent -21 gives 20971.52, stored as 20972.
    auto scaled = [](double v, int exponent) {
      return static_cast<uint16_t>(std::llround(std::ldexp(v, -exponent)) & 0xFFFF);
    };
    constexpr double kPi = 3.141592653589793;
    w[0] = s.prn;
    w[2] = scaled(o.e, -21);
    w[3] = scaled(o.toe, 12);
    w[4] = scaled(o.i0 / kPi - 0.3, -19);
    w[5] = scaled(o.omega_dot / kPi, -38);
    w[6] = scaled(o.sqrt_a, -11);
    // The root of the semi-major axis needs more than 16 bits, so this word takes the part above
    // `w[6]`: 5153.6 scales to 10554573, which is split into 161 here and 3277 there.
    w[7] = static_cast<uint16_t>(std::llround(std::ldexp(o.sqrt_a, 11)) >> 16);
    w[8] = scaled(o.omega0 / kPi, -15);
    w[9] = scaled(o.omega / kPi, -15);
    w[10] = scaled(o.m0 / kPi, -15);
    w[11] = scaled(o.af0, -20);
    w[12] = scaled(o.af1, -38);
  }
  // Calibration: sequence 1, issue 3, a small cubic model and a table of 256 weeks.
  files.parameters = {1, 3, 0x2000, 0xFF00, 0x0100, 0x0010, 2500, 12, 0xFFFD,
                      2300, 900, 0x0400, 0x0080, 0xFFC0};
  files.table[0] = 1;
  files.table[1] = 2;      // FREQ OFFSET 0.30
  files.table[2] = 1;
  files.table[3] = 5;      // OFFSET ERROR 0.010
  files.table[4] = 3;      // AGING RATE 0.0006
  files.table[5] = 1100;
  for (int i = 0; i < 256; ++i) {
    auto week = static_cast<uint16_t>(i & 0xFF);
    // A signed value running from -20 to 20 and starting over, kept as one byte above the week:
    // entry 0 holds -20, stored as 0xEC00.
    auto ppm = static_cast<uint16_t>(static_cast<uint8_t>(static_cast<int8_t>((i % 41) - 20)));
    files.table[static_cast<size_t>(6 + i)] = static_cast<uint16_t>(week | (ppm << 8));
  }
}

bool sim_file_frame(SimFileTransfers& files, const ReadFrame& f, uint32_t time_tag,
                    std::vector<uint8_t>& pending) {
  // Queries for other messages are left to the caller. For these three the empty acknowledgement
  // must precede the data.
  if (f.flags & kFlagQuery) {
    if (f.number != 1040 && f.number != 1110 && f.number != 1160) return false;
    append(pending, f.number, kFlagsAck, {});
    if (f.number == 1040) reply(pending, 1040, time_tag, files.almanac);
    if (f.number == 1110) reply(pending, 1110, time_tag, files.parameters);
    if (f.number == 1160) reply(pending, 1160, time_tag, files.table);
    return true;
  }
  if (f.number == 1240) {
    // Word 6 of a sent frame lands in element 0, whereas a reply sends element 0 as word 8, after
    // the time tag.
    take(files.almanac, f.data);
    ++files.almanacs_loaded;
  }
  if (f.number == 1310) take(files.parameters, f.data);
  if (f.number == 1360) take(files.table, f.data);
  return false;
}

bool sim_flash_byte(SimFileTransfers& files, uint8_t byte, bool in_frame,
                    std::vector<uint8_t>& pending) {
  SimFlashLoader& f = files.flash;
  if (!f.loading) {
    // The 0xFF was already passed back to the caller as not taken, so it is put into `init` here
    // together with the 0x99. A run of 0xFF bytes still arms the match, since the last one sets
    // `after_ff` again.
    if (f.after_ff && byte == 0x99 && !in_frame) {
      // A new init block discards the image of the previous upload.
      f = SimFlashLoader{};
      f.loading = true;
      f.init = {0xFF, 0x99};
      return true;
    }
    f.after_ff = byte == 0xFF;
    return false;
  }
  if (f.init.size() < 12) {
    f.init.push_back(byte);
    if (f.init.size() == 12) {
      f.blocks = static_cast<uint16_t>((f.init[4] << 8) | f.init[5]);
      f.block_words = static_cast<uint16_t>((f.init[6] << 8) | f.init[7]);
      status(pending, 2);  // copying loader
      status(pending, 3);  // waiting for command
      status(pending, 4);
    }
    return true;
  }
  f.block.push_back(byte);
  // Sizes are in words and bytes arrive singly: a `block_words` of 100 makes a block of 210 bytes,
  // the five extra words included.
  if (f.block.size() == 2u * (f.block_words + 5u)) {
    if (!f.quiet) block_taken(files, pending);
    f.block.clear();
  }
  return true;
}
