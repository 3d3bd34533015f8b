/*
 * Locates the init block in a loaded image and sets the offset and sizes that the block accessors
 * depend on.
 */
#include "files/flash_image.h"

#include <cstdio>

std::string read_flash_image(FlashImage& image) {
  const std::vector<uint8_t>& b = image.bytes;
  size_t at = 0;
  while (at + 1 < b.size() && !(b[at] == 0xFF && b[at + 1] == 0x99)) ++at;
  // This also covers a search without a match, which stops at the last byte, or at 0 when empty.
  if (at + kInitBlockBytes > b.size()) return "EOF FOUND!\a";
  image.init_offset = at;
  image.blocks = static_cast<uint16_t>((b[at + 4] << 8) | b[at + 5]);
  image.block_words = static_cast<uint16_t>((b[at + 6] << 8) | b[at + 7]);
  size_t after_init = b.size() - at - kInitBlockBytes;
  size_t whole_blocks = after_init / image.block_bytes();
  if (whole_blocks < image.blocks) {
    char text[80];
    std::snprintf(text, sizeof text, "IMAGE HOLDS %zu OF ITS %u BLOCKS!\a", whole_blocks,
                  static_cast<unsigned>(image.blocks));
    return text;
  }
  return "";
}
