// A flash image file: any number of leading bytes, the 12-byte init block (found by its first
// two bytes 0xFF 0x99; bytes 4-5 the number of blocks B and bytes 6-7 the block size N in
// words, most significant byte first), then B blocks of 2 x (N + 5) bytes back to back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr size_t kInitBlockBytes = 12;
// The largest image taken: larger files are refused before anything is sent.
constexpr size_t kFlashImageLimit = 64u * 1024u * 1024u;

struct FlashImage {
  std::vector<uint8_t> bytes;  // the whole file
  size_t init_offset = 0;      // where the init block starts
  uint16_t blocks = 0;         // B
  uint16_t block_words = 0;    // N

  size_t block_bytes() const { return 2u * (static_cast<size_t>(block_words) + 5u); }
  std::span<const uint8_t> init_block() const {
    return std::span<const uint8_t>(bytes).subspan(init_offset, kInitBlockBytes);
  }
  // Block k, 1 ... B.
  std::span<const uint8_t> block(uint16_t k) const {
    size_t start = init_offset + kInitBlockBytes + (static_cast<size_t>(k) - 1u) * block_bytes();
    return std::span<const uint8_t>(bytes).subspan(start, block_bytes());
  }
};

// Finds the init block and checks that the B blocks it announces follow it whole. Returns the
// refusal to show ("EOF FOUND!\a" when the file has no init block), or "" for a good image.
std::string read_flash_image(FlashImage& image);
