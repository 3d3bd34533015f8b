/*
 * Plays the user and the receiver from memory: queued keys are handed out in order, fed bytes go
 * straight to the sink given at opening, and sent bytes pile up until taken. Closing drops the
 * sink but keeps the unread sent bytes.
 */
#include "rig/fakes.h"

#include <gtest/gtest.h>

KeyEvent ScriptedKeyboard::read_key() {
  if (keys_.empty()) {
    // This failure does not stop the test, so a key must still be returned.
    ADD_FAILURE() << "the program waited for a key and none was queued";
    return make_key_event(0x01, 27);
  }
  KeyEvent k = keys_.front().key;
  keys_.pop_front();
  return k;
}

void LoopbackSerial::open(PortSlot slot, const std::string& device, const LineSettings& settings,
                          ByteSink sink) {
  Slot& s = slots_[index(slot)];
  s.open = true;
  s.device = device;
  s.settings = settings;
  s.sink = std::move(sink);
  ++s.opens;
}

void LoopbackSerial::open_source(PortSlot slot, const NetworkSourceSettings& source,
                                 ByteSink sink) {
  open(slot, source_text(source.url, true), LineSettings{}, std::move(sink));
  slots_[index(slot)].source = source;
}

void LoopbackSerial::close(PortSlot slot) {
  Slot& s = slots_[index(slot)];
  s.open = false;
  s.sink = nullptr;
}

bool LoopbackSerial::send(PortSlot slot, uint8_t byte) {
  Slot& s = slots_[index(slot)];
  if (!s.open || s.missing) return false;
  s.sent.push_back(byte);
  return true;
}

void LoopbackSerial::feed(PortSlot slot, const std::vector<uint8_t>& bytes) {
  Slot& s = slots_[index(slot)];
  if (!s.open || s.missing || !s.sink) return;
  for (uint8_t b : bytes) s.sink(b);
}

std::vector<uint8_t> LoopbackSerial::take_sent(PortSlot slot) {
  std::vector<uint8_t> out;
  // The swap empties the slot, so the next call returns only newer bytes.
  out.swap(slots_[index(slot)].sent);
  return out;
}

// The slot stays open with its sink, so feeding works again on return without reopening.
void LoopbackSerial::set_missing(PortSlot slot, bool missing, std::string fault_text) {
  Slot& s = slots_[index(slot)];
  s.missing = missing;
  s.fault = std::move(fault_text);
}
