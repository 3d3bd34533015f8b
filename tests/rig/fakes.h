// Fakes of the host services for the headless rig.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "host/host.h"

// Keys queued by the test. A read with nothing queued fails the test at once and returns Esc,
// so that the prompt or wait that asked for it ends instead of hanging.
//
// A key pushed as `typed_after_prompt` stands for one the user types once a prompt is on the
// screen: it is not reported as waiting (so discarding type-ahead keeps it) until a read takes
// it or the rig finds the program idle and releases it.
class ScriptedKeyboard final : public Keyboard {
 public:
  void push(const KeyEvent& k, bool typed_after_prompt = false) {
    keys_.push_back({k, typed_after_prompt});
  }
  bool key_waiting() override { return !keys_.empty() && !keys_.front().held; }
  KeyEvent read_key() override;
  size_t queued() const { return keys_.size(); }
  // Makes the held keys at the front of the queue ordinary waiting keys.
  void release_held() {
    for (auto& k : keys_) {
      if (!k.held) break;
      k.held = false;
    }
  }

 private:
  struct Queued {
    KeyEvent key;
    bool held;
  };
  std::deque<Queued> keys_;
};

// Loop-back serial ports: bytes the test feeds reach the open slot's sink at once; bytes the
// program sends are kept for the test to read.
class LoopbackSerial final : public SerialHost {
 public:
  void open(PortSlot slot, const std::string& device, const LineSettings& settings,
            ByteSink sink) override;
  // A network source opens the slot as a device named by the source's text would.
  void open_source(PortSlot slot, const NetworkSourceSettings& source, ByteSink sink) override;
  void close(PortSlot slot) override;
  bool send(PortSlot slot, uint8_t byte) override;
  bool answering(PortSlot slot) override {
    const Slot& s = slots_[index(slot)];
    return s.open && !s.missing;
  }
  std::string fault(PortSlot slot) override { return slots_[index(slot)].fault; }
  // A device line that runs no faster than `max_speed` (0: any rate).
  uint32_t speed_for(uint32_t baud) override {
    return max_speed != 0 && baud > max_speed ? max_speed : baud;
  }
  uint32_t max_speed = 0;

  // Makes the slot's device go missing (with the system's error text) or come back, as an
  // unplugged and replugged adapter would. A missing device takes no bytes in either way.
  void set_missing(PortSlot slot, bool missing, std::string fault_text = {});

  // Delivers bytes as the receiver would; bytes fed to a closed slot are lost, as on a wire.
  void feed(PortSlot slot, const std::vector<uint8_t>& bytes);
  std::vector<uint8_t> take_sent(PortSlot slot);
  const std::string& device(PortSlot slot) const { return slots_[index(slot)].device; }
  const LineSettings& settings(PortSlot slot) const { return slots_[index(slot)].settings; }
  // The network source the slot was last opened on.
  const NetworkSourceSettings& source(PortSlot slot) const { return slots_[index(slot)].source; }
  int open_count(PortSlot slot) const { return slots_[index(slot)].opens; }

 private:
  struct Slot {
    bool open = false;
    std::string device;
    LineSettings settings;
    NetworkSourceSettings source;
    ByteSink sink;
    std::vector<uint8_t> sent;
    int opens = 0;
    bool missing = false;
    std::string fault;
  };
  static size_t index(PortSlot s) { return static_cast<size_t>(s); }
  Slot slots_[2];
};

class NullPresenter final : public Presenter {
 public:
  void present(const TextScreen& screen) override {
    ++presents;
    std::string prompt = screen.text_at(43, 1, 78);
    if (presented_prompts.empty() || presented_prompts.back() != prompt)
      presented_prompts.push_back(prompt);
  }
  void wait_for_input(double seconds) override {
    ++waits;
    if (on_wait) on_wait(seconds);
  }
  void wake() override {}
  int presents = 0;
  // The prompt line as each present showed it, one entry per change.
  std::vector<std::string> presented_prompts;
  int waits = 0;
  // Called by each wait: a test plays a peer here (a receiver answering while a command holds
  // the loop), moving the clock on by the time waited.
  std::function<void(double)> on_wait;
};
