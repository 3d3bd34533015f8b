/*
 * Drives a whole program from a test: the key methods only queue, and run makes the main-loop
 * passes that consume the queue. Keys from press count as waiting at once, while those from type,
 * answer and press_in_prompt are held back until a read takes them or an idle pass releases them.
 * Receiver bytes go through the rig's own serial member, whichever ports the constructor was
 * given.
 */
#include "rig/rig.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/key_map.h"
#include "shell/main_loop.h"

namespace {

std::string make_temp_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vestor-rig-XXXXXX").string();
  // mkdtemp writes the unique name over the X's in place, so pattern itself becomes the folder's
  // path.
  char* made = ::mkdtemp(pattern.data());
  if (made == nullptr) {
    ADD_FAILURE() << "cannot create a temporary folder";
    return std::filesystem::temp_directory_path().string();
  }
  return pattern;
}

}  // namespace

Rig::Rig() : Rig(serial) {}

// Members are built in declaration order, so dir is ready before host copies or refers to it, and
// host before v.
Rig::Rig(SerialHost& ports)
    : dir(make_temp_dir()),
      host{screen, keys, clock, ports, presenter, dir},
      v(host) {}

Rig::~Rig() {
  // Shutdown comes first, while the program's host and folder still exist; the error code keeps a
  // failed removal from throwing out of the destructor.
  shutdown(v);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

int Rig::start(std::vector<std::string> args) {
  args.insert(args.begin(), "vestor");
  return startup(v, args);
}

void Rig::press(std::string_view key_name) {
  auto k = key_from_name(key_name);
  if (!k) {
    ADD_FAILURE() << "no key named " << key_name;
    return;
  }
  keys.push(*k);
}

void Rig::type(std::string_view text) {
  for (char c : text) {
    auto k = key_for_char(static_cast<unsigned char>(c));
    if (!k) {
      ADD_FAILURE() << "no key types the character " << static_cast<int>(c);
      continue;
    }
    keys.push(*k, true);
  }
}

void Rig::answer(std::string_view text) {
  type(text);
  press_in_prompt("Enter");
}

void Rig::press_in_prompt(std::string_view key_name) {
  auto k = key_from_name(key_name);
  if (!k) {
    ADD_FAILURE() << "no key named " << key_name;
    return;
  }
  keys.push(*k, true);
}

void Rig::feed_gps(const std::vector<uint8_t>& bytes) { serial.feed(PortSlot::Gps, bytes); }

void Rig::feed_rtcm(const std::vector<uint8_t>& bytes) { serial.feed(PortSlot::Rtcm, bytes); }

std::vector<uint8_t> Rig::take_sent_gps() { return serial.take_sent(PortSlot::Gps); }

int Rig::run(int max_passes) {
  int passes = 0;
  while (passes < max_passes && !v.shell.quit) {
    ++passes;
    bool busy = main_loop_pass(v);
    if (!busy) {
      // After press("r") and answer("N"), r is waiting while N and Enter are held. If r opens no
      // prompt, the idle pass finds two keys queued, releases both, and the loop goes on until the
      // queue is empty.
      if (keys.queued() == 0) break;
      // Keys typed for a prompt that never came reach the command dispatcher instead.
      keys.release_held();
    }
  }
  if (passes >= max_passes) ADD_FAILURE() << "the main loop did not settle in " << max_passes << " passes";
  return passes;
}

std::string Rig::text(int row, int col, int len) const { return screen.text_at(row, col, len); }

std::string Rig::row(int r) const { return screen.row_text(r); }

std::string Rig::dump() const {
  std::ostringstream out;
  for (int r = 1; r <= kScreenRows; ++r) {
    char label[8];
    std::snprintf(label, sizeof label, "%2d|", r);
    out << label << screen.row_text(r) << "|\n";
  }
  return out.str();
}

std::string Rig::path(std::string_view name) const { return dir + "/" + std::string(name); }

std::string Rig::read_file(std::string_view name) const {
  std::ifstream in(path(name), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void Rig::write_file(std::string_view name, std::string_view content) const {
  std::ofstream out(path(name), std::ios::binary);
  out << content;
}

bool Rig::file_exists(std::string_view name) const { return std::filesystem::exists(path(name)); }
