// The slow flash upload (Ctrl+Alt+S, S) of an arbitrary image against an arbitrary receiver.
// The first two bytes give the image's length (low byte first); that many bytes are the image
// file, the rest is what the receiver answers once the init block is out, a few bytes at each
// wait. What must hold: a refused image sends nothing; a taken one sends its init block and
// then only whole blocks of the image, each the next one or the last one again, never a block
// number past the image; the upload ends with a message and the line back at its speed.
#include <set>

#include "console/prompt_line.h"
#include "control/flash_upload.h"
#include "files/flash_image.h"
#include "fuzz_program.h"

namespace {

constexpr const char* kImageName = "img.xfb";
constexpr size_t kBytesPerWait = 24;

std::span<const uint8_t> span_of(const std::vector<uint8_t>& v, size_t at, size_t n) {
  return std::span<const uint8_t>(v).subspan(at, n);
}

// The image reader's own promises: the init block is the first 0xFF 0x99 of the file and every
// block it announces lies inside the file.
void check_image(const FlashImage& image) {
  const std::vector<uint8_t>& b = image.bytes;
  fuzz::check(image.init_offset + kInitBlockBytes <= b.size(), "the init block runs past the file");
  fuzz::check(b[image.init_offset] == 0xFF && b[image.init_offset + 1] == 0x99, "the init block's start");
  for (size_t i = 0; i < image.init_offset; ++i)
    fuzz::check(!(b[i] == 0xFF && b[i + 1] == 0x99), "an earlier init block was passed over");
  fuzz::check(image.init_offset + kInitBlockBytes + image.blocks * image.block_bytes() <= b.size(),
              "a block announced lies past the end of the file");
}

// What went out on the GPS line after the init block: whole blocks, each the one after the
// last sent or the last sent again. The blocks that could have been sent last are followed,
// since two blocks may hold the same bytes.
void check_blocks_sent(const FlashImage& image, const std::vector<uint8_t>& sent) {
  const size_t n = image.block_bytes();
  fuzz::check((sent.size() - kInitBlockBytes) % n == 0, "part of a block was sent");
  std::set<uint16_t> last{0};
  for (size_t at = kInitBlockBytes; at < sent.size(); at += n) {
    const auto chunk = span_of(sent, at, n);
    std::set<uint16_t> now;
    for (uint16_t k : last) {
      for (uint16_t next : {k, static_cast<uint16_t>(k + 1)}) {
        if (next == 0 || next > image.blocks) continue;
        const auto block = image.block(next);
        if (std::equal(block.begin(), block.end(), chunk.begin(), chunk.end())) now.insert(next);
      }
    }
    fuzz::check(!now.empty(), "a block was sent out of turn or is not the image's");
    last = std::move(now);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t image_size = std::min(static_cast<size_t>(data[0] | (data[1] << 8)), size - 2);
  const std::string_view image_bytes(reinterpret_cast<const char*>(data + 2), image_size);
  const std::span<const uint8_t> answers(data + 2 + image_size, size - 2 - image_size);
  fuzz::write_file(kImageName, image_bytes);

  FlashImage image;
  image.bytes.assign(image_bytes.begin(), image_bytes.end());
  const bool taken = read_flash_image(image).empty();
  if (taken) check_image(image);

  fuzz::Program p({"-C1TB"});
  p.run();
  const uint32_t baud = p.ports.bauds[0];
  std::vector<uint8_t>& sent = p.ports.sent[0];
  sent.clear();
  size_t answered = 0;
  // Only while the line runs at the upload's speed: answers start once the init block is out;
  // with none left, time passes until the upload gives up on the quiet receiver.
  p.display.on_wait = [&](double) {
    if (p.ports.bauds[0] != kFlashBaud) return;
    if (!sent.empty() && answered < answers.size()) {
      for (size_t end = std::min(answers.size(), answered + kBytesPerWait); answered < end; ++answered)
        p.ports.receive(PortSlot::Gps, answers[answered]);
    } else {
      p.clock.advance(1.0);
    }
  };
  p.keys.push_name("C-M-s");
  p.keys.type("s");
  p.keys.push_name("Enter", true);
  p.keys.type(kImageName);
  p.keys.push_name("Enter", true);
  p.run();

  fuzz::check_screen(p);
  fuzz::check(!p.v.shell.quit, "the upload ended the program");
  fuzz::check(p.ports.bauds[0] == baud && p.v.serial.gps.baud == baud, "the line was left at another speed");
  fuzz::check(p.v.host.screen.row_text(kSecondPromptRow).find_first_not_of(' ') != std::string::npos,
              "the upload ended without a message");
  if (!taken) {
    fuzz::check(sent.empty(), "a refused image sent bytes");
    return 0;
  }
  const auto init = image.init_block();
  fuzz::check(sent.size() >= kInitBlockBytes && std::equal(init.begin(), init.end(), sent.begin()),
              "the upload did not start with the init block");
  check_blocks_sent(image, sent);
  return 0;
}
