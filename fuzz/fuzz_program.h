// What every fuzz target shares: the whole program on a fake host in a private folder of its
// own, and the checks that must hold whatever the input. A check that fails aborts, so that
// the fuzzer keeps the input and the replay test fails on it.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "host/key_map.h"
#include "shell/main_loop.h"
#include "vestor.h"

namespace fuzz {

// Stops the run with a message: the fuzzer keeps the input as a crash.
[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline void check(bool holds, const char* what) {
  if (!holds) fail(what);
}

// One folder per process for the files the program reads and writes, removed at exit.
struct WorkFolder {
  std::string path;
  WorkFolder() {
    path = (std::filesystem::temp_directory_path() / "vestor-fuzz-XXXXXX").string();
    if (::mkdtemp(path.data()) == nullptr) fail("cannot create a work folder");
  }
  ~WorkFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

inline const std::string& work_folder() {
  static const WorkFolder folder;
  return folder.path;
}

inline void write_file(const std::string& name, std::string_view content) {
  std::FILE* f = std::fopen((work_folder() + "/" + name).c_str(), "wb");
  if (f == nullptr) fail("cannot write a work file");
  std::fwrite(content.data(), 1, content.size(), f);
  std::fclose(f);
}

inline std::string read_file(const std::string& name) {
  std::string out;
  std::FILE* f = std::fopen((work_folder() + "/" + name).c_str(), "rb");
  if (f == nullptr) return out;
  char chunk[4096];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.append(chunk, n);
  std::fclose(f);
  return out;
}

// Keys as a user types them: a key pushed as typed after a prompt is not seen waiting (so a
// prompt's discarding of type-ahead keeps it) until read or released. Esc once none is left.
class Keys final : public Keyboard {
 public:
  void push(const KeyEvent& k, bool after_prompt = false) { keys_.push_back({k, after_prompt}); }
  void push_name(std::string_view name, bool after_prompt = false) {
    if (auto k = key_from_name(name)) push(*k, after_prompt);
  }
  void type(std::string_view text) {
    for (char c : text)
      if (auto k = key_for_char(static_cast<unsigned char>(c))) push(*k, true);
  }
  bool key_waiting() override { return !keys_.empty() && !keys_.front().held; }
  KeyEvent read_key() override {
    if (keys_.empty()) return make_key_event(0x01, 27);
    KeyEvent k = keys_.front().key;
    keys_.pop_front();
    return k;
  }
  void release_held() {
    for (auto& k : keys_) k.held = false;
  }
  bool empty() const { return keys_.empty(); }

 private:
  struct Queued {
    KeyEvent key;
    bool held;
  };
  std::deque<Queued> keys_;
};

// Serial devices that are always there and take every byte, kept per port in `sent`;
// received bytes are fed by the target straight to the program's sink, or through `receive`.
class Ports final : public SerialHost {
 public:
  void open(PortSlot slot, const std::string&, const LineSettings& line, ByteSink sink) override {
    sinks_[static_cast<size_t>(slot)] = std::move(sink);
    bauds[static_cast<size_t>(slot)] = line.baud;
  }
  void open_source(PortSlot slot, const NetworkSourceSettings&, ByteSink sink) override {
    open(slot, {}, LineSettings{}, std::move(sink));
  }
  void close(PortSlot slot) override { sinks_[static_cast<size_t>(slot)] = nullptr; }
  bool send(PortSlot slot, uint8_t byte) override {
    if (sinks_[static_cast<size_t>(slot)] == nullptr) return false;
    sent[static_cast<size_t>(slot)].push_back(byte);
    return true;
  }
  bool answering(PortSlot slot) override { return sinks_[static_cast<size_t>(slot)] != nullptr; }
  // A byte arriving on an open port; false when the port is closed.
  bool receive(PortSlot slot, uint8_t byte) {
    const ByteSink& sink = sinks_[static_cast<size_t>(slot)];
    if (sink == nullptr) return false;
    sink(byte);
    return true;
  }

  std::vector<uint8_t> sent[2];
  uint32_t bauds[2] = {0, 0};  // the line speed each port was opened at last

 private:
  ByteSink sinks_[2];
};

// Shows nothing. A program waiting for input calls `on_wait` when a target has set it: there
// the target lets time pass or hands the program what a receiver answers.
class Display final : public Presenter {
 public:
  void present(const TextScreen&) override {}
  void wait_for_input(double seconds) override {
    if (on_wait) on_wait(seconds);
  }
  void wake() override {}

  std::function<void(double)> on_wait;
};

// The whole program, started on the fake host in the work folder.
struct Program {
  TextScreen screen;
  Keys keys;
  FakeClock clock;
  Ports ports;
  Display display;
  Host host{screen, keys, clock, ports, display, work_folder()};
  Vestor v{host};

  explicit Program(const std::vector<std::string>& args = {}) {
    std::vector<std::string> all{"vestor"};
    all.insert(all.end(), args.begin(), args.end());
    check(startup(v, all) == 0, "start-up");
  }
  ~Program() { shutdown(v); }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Runs passes until the keys are used up and a pass finds nothing to do (at most `limit`).
  void run(int limit = 100000) {
    for (int i = 0; i < limit && !v.shell.quit; ++i) {
      if (!main_loop_pass(v)) {
        if (keys.empty()) return;
        keys.release_held();
      }
    }
  }
};

// The screen never scrolls away: every page and message stays inside its 80 x 43 cells.
inline void check_screen(const Program& p) {
  check(p.screen.scroll_count() == 0, "text written past the last row scrolled the screen");
  check(p.screen.row() >= 1 && p.screen.row() <= kScreenRows, "text position row");
  check(p.screen.col() >= 1 && p.screen.col() <= kScreenCols, "text position column");
}

// Message counters only grow while bytes are consumed.
struct CounterSnapshot {
  DisplayState counts;
  explicit CounterSnapshot(const Vestor& v) : counts(v.display) {}
  void check_not_below(const Vestor& v) const {
    const DisplayState& now = v.display;
    for (size_t i = 0; i < now.talvex.size(); ++i) check(now.talvex[i] >= counts.talvex[i], "TALVEX counter went back");
    for (size_t i = 0; i < now.korvane.size(); ++i) check(now.korvane[i] >= counts.korvane[i], "KORVANE counter went back");
    for (size_t i = 0; i < now.nmea.size(); ++i) check(now.nmea[i] >= counts.nmea[i], "NMEA counter went back");
    check(now.hcsum >= counts.hcsum && now.dcsum >= counts.dcsum && now.bufov >= counts.bufov &&
              now.syner >= counts.syner,
          "error counter went back");
  }
};

// A receiver's bytes for a byte consumer: the first input byte picks one of two protocols,
// the rest are consumed one at a time; the counters only grow (compared every few bytes, so a
// step back shows between two checks), and the screen and the program stay sound.
inline void consume_received(const uint8_t* data, size_t size, const char* even_protocol,
                             const char* odd_protocol, void (*consume)(Vestor&, uint8_t),
                             bool relaxed_bit = false) {
  if (size == 0) return;
  Program p({(data[0] & 1) != 0 ? odd_protocol : even_protocol});
  // Set here rather than by the option, which "vestor.ini" would keep for the next input.
  if (relaxed_bit) p.v.nmea.relaxed = (data[0] & 2) != 0;
  CounterSnapshot before(p.v);
  for (size_t i = 1; i < size; ++i) {
    consume(p.v, data[i]);
    if (i % 16 == 0 || i + 1 == size) {
      before.check_not_below(p.v);
      before = CounterSnapshot(p.v);
    }
  }
  check_screen(p);
  check(!p.v.shell.quit, "received bytes ended the program");
}

}  // namespace fuzz
