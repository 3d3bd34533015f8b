// The simulated receiver's side of the file transfers: it answers the queries of its almanac
// (1040) and of its frequency-standard parameters (1110) and table (1160) from what it holds,
// takes the almanac (1240), parameters (1310) and table (1360) it is sent, and plays the flash
// loader: after an init block (0xFF 0x99 ...) it reads the image block by block, asking for
// each with status message 1180, and reports the upload complete after the last one.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "sim/frame_reader.h"
#include "sim/sim_options.h"
#include "sim/sky_model.h"

constexpr int kSimAlmanacWords = 417;  // words 8-424 of message 1040

struct SimFlashLoader {
  bool loading = false;  // an init block came: the bytes are the image's blocks
  bool after_ff = false;
  std::vector<uint8_t> init;   // the init block as it is collected
  std::vector<uint8_t> block;  // the block being collected
  uint16_t blocks = 0;         // B and N of the init block
  uint16_t block_words = 0;
  uint16_t received = 0;       // blocks taken
  bool resent = false;         // the one resend asked for by the options has been asked
  bool quiet = false;          // abandoned: no more answers
  std::vector<uint8_t> image;  // the blocks taken, in order
};

struct SimFileTransfers {
  SimOptions options;
  std::array<uint16_t, kSimAlmanacWords> almanac{};
  std::array<uint16_t, 14> parameters{};  // 1110 words 8-21
  std::array<uint16_t, 262> table{};      // 1160 words 8-269
  uint32_t almanacs_loaded = 0;
  SimFlashLoader flash;
};

// At power-on: the almanac of the constellation in the sky and the factory calibration.
void sim_files_power_on(SimFileTransfers& files, const SkyModel& sky, const SimOptions& options);

// A command frame: answers the queries of 1040, 1110 and 1160 (acknowledgement, then the
// message with `time_tag` in words 6-7) and returns true; keeps what a 1240, 1310 or 1360
// carries and returns false, so that the receiver acknowledges it as any command.
bool sim_file_frame(SimFileTransfers& files, const ReadFrame& f, uint32_t time_tag,
                    std::vector<uint8_t>& pending);

// A received byte while the flash loader may run; true when the loader took it. `in_frame`
// says that a command frame is being read, in which no init block starts.
bool sim_flash_byte(SimFileTransfers& files, uint8_t byte, bool in_frame,
                    std::vector<uint8_t>& pending);
