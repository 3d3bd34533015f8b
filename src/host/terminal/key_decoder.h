// Turns the bytes a terminal sends for keys into the PC keyboard's KeyEvents: printable keys,
// control characters, Alt as an Esc prefix, and the escape sequences of function, cursor and
// editing keys (xterm forms with modifier parameters, the SS3 forms, rxvt and Linux console
// forms, and sequences the terminal's description names). A pure function of the bytes fed
// and the time: a lone Esc is told from an Alt prefix or the start of a sequence by waiting
// kEscapeTimeout after the last byte for more to come.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/key_event.h"

class KeyDecoder {
 public:
  static constexpr double kEscapeTimeout = 0.040;  // seconds

  // Adds bytes that arrived at time `now` (seconds, any steady origin).
  void feed(std::string_view bytes, double now);

  // The next complete key at time `now`, if any. Bytes that form no key are dropped.
  std::optional<KeyEvent> next(double now);

  // When bytes are pending that are not yet a key: the time at which they will be decoded
  // as they stand (for example a lone Esc).
  std::optional<double> deadline() const;
  bool pending() const { return !buffer_.empty(); }

  // The terminal's erase character, which is Backspace whatever its value.
  void set_erase_char(uint8_t c) { erase_char_ = c; }

  // A sequence the terminal's description gives for a key; tried before the built-in forms.
  // Only sequences of three or more bytes that start with Esc are taken.
  void add_sequence(std::string_view sequence, const KeyEvent& key);

 private:
  enum class Status { Key, Skip, NeedMore };
  struct Parsed {
    Status status = Status::Skip;
    size_t length = 1;
    KeyEvent key{};
  };
  Parsed parse(std::string_view s, bool complete) const;
  Parsed parse_plain(std::string_view s, bool complete) const;
  Parsed parse_escape(std::string_view s, bool complete) const;
  // `extra_flags` are added to the key's modifiers (Alt for an Esc-prefixed sequence).
  Parsed parse_csi(std::string_view s, bool complete, uint16_t extra_flags) const;
  Parsed parse_ss3(std::string_view s, bool complete, uint16_t extra_flags) const;
  std::optional<Parsed> parse_described(std::string_view s, bool complete) const;

  std::string buffer_;
  double last_feed_ = 0.0;
  uint8_t erase_char_ = 0x7F;
  std::vector<std::pair<std::string, KeyEvent>> described_;
};
