/*
 * Collects raw terminal bytes in a buffer and cuts keys off its front. next() hands the buffer to
 * parse(), which picks the plain or the escape parser; their answer is a key, bytes to drop, or a
 * request for more. Escape input is tried against the added sequences first, then as CSI, SS3 or
 * Alt forms. The parsers are const and only report a length, so next() alone removes bytes. Once
 * the timeout has passed since the last feed, no parser asks for more, so unfinished input cannot
 * stay stuck.
 */
#include "host/terminal/key_decoder.h"

#include "host/key_map.h"
#include "host/terminal/cp437.h"

namespace {

constexpr char kEsc = '\x1b';
constexpr size_t kLongestSequence = 32;

// Shift flags of an xterm modifier parameter (1 + bits: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
uint16_t modifier_flags(int parameter) {
  // A missing parameter arrives as 0 and 1 means no modifier, so both give no flags. Parameter 6
  // gives bits 5, which is Shift and Ctrl.
  if (parameter < 2) return 0;
  int bits = parameter - 1;
  uint16_t flags = 0;
  if (bits & 1) flags |= kShiftLeft;
  if (bits & (2 | 8)) flags |= kShiftAlt;
  if (bits & 4) flags |= kShiftCtrl;
  return flags;
}

// The key of a final letter shared by the CSI and SS3 forms, if it names one.
std::optional<KeyEvent> letter_key(char final, uint16_t flags) {
  switch (final) {
    case 'A': return special_key(scan::Up, flags);
    case 'B': return special_key(scan::Down, flags);
    case 'C': return special_key(scan::Right, flags);
    case 'D': return special_key(scan::Left, flags);
    case 'H': return special_key(scan::Home, flags);
    case 'F': return special_key(scan::End, flags);
    case 'P': return function_key(1, flags);
    case 'Q': return function_key(2, flags);
    case 'R': return function_key(3, flags);
    case 'S': return function_key(4, flags);
    // Back-tab has no plain form, so Shift is added whatever the parameter said.
    case 'Z': return special_key(scan::Tab, static_cast<uint16_t>(flags | kShiftLeft));
    default: return std::nullopt;
  }
}

// The key of a "CSI n ~" number (also the rxvt forms ending in ^, $ or @).
std::optional<KeyEvent> tilde_key(int n, uint16_t flags) {
  switch (n) {
    case 1:
    case 7: return special_key(scan::Home, flags);
    case 2: return special_key(scan::Ins, flags);
    case 3: return special_key(scan::Del, flags);
    case 4:
    case 8: return special_key(scan::End, flags);
    case 5: return special_key(scan::PgUp, flags);
    case 6: return special_key(scan::PgDn, flags);
    default: break;
  }
  // F1-F12, then the rxvt shifted F3-F10 that double as F13-F20.
  static constexpr int kFunctionNumbers[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24,
                                             25, 26, 28, 29, 31, 32, 33, 34};
  // The position in the table, not the number, gives the key, because the numbers have gaps (16
  // and 22 name nothing). 15 is at index 4 and gives F5; 25 is at index 12 and gives Shift+F3; 34
  // is at index 19 and gives Shift+F10.
  for (int i = 0; i < 20; ++i) {
    if (kFunctionNumbers[i] != n) continue;
    if (i < 12) return function_key(i + 1, flags);
    return function_key(i - 12 + 3, static_cast<uint16_t>(flags | kShiftLeft));
  }
  return std::nullopt;
}

// Keypad keys in application mode (SS3 p ... y and operators) as the characters they type.
std::optional<KeyEvent> keypad_key(char final) {
  // The two strings run in parallel and must keep the same length and order: 'p' is at index 6,
  // where kChars has '0'.
  static constexpr std::string_view kFinals = "jklmnopqrstuvwxyX";
  static constexpr std::string_view kChars = "*+,-./0123456789=";
  size_t i = kFinals.find(final);
  if (i == std::string_view::npos) return std::nullopt;
  return key_for_char(static_cast<unsigned char>(kChars[i]));
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, double now) {
  // An empty feed must not move last_feed_, or it would put off the decoding of a pending Esc.
  if (bytes.empty()) return;
  buffer_.append(bytes);
  last_feed_ = now;
}

std::optional<double> KeyDecoder::deadline() const {
  if (buffer_.empty()) return std::nullopt;
  // The same sum as in next(), so a caller that sleeps until this time finds the pending bytes
  // ready to be decoded.
  return last_feed_ + kEscapeTimeout;
}

void KeyDecoder::add_sequence(std::string_view sequence, const KeyEvent& key) {
  // This also drops the empty string of a capability the terminal lacks. Two-byte sequences are
  // refused because they would hide Alt with a key.
  if (sequence.size() < 3 || sequence[0] != kEsc) return;
  described_.emplace_back(std::string(sequence), key);
}

std::optional<KeyEvent> KeyDecoder::next(double now) {
  // Applies to the whole buffer. With a lone Esc fed at 2.000, a call at 2.030 returns nothing and
  // one at 2.050 returns the Esc key.
  const bool complete = now >= last_feed_ + kEscapeTimeout;
  // Every Key or Skip result has a length of at least 1, so each pass shortens the buffer. Dropped
  // bytes do not end the search: the loop goes on to the next key behind them.
  while (!buffer_.empty()) {
    Parsed p = parse(buffer_, complete);
    if (p.status == Status::NeedMore) return std::nullopt;
    buffer_.erase(0, p.length);
    if (p.status == Status::Key) return p.key;
  }
  return std::nullopt;
}

KeyDecoder::Parsed KeyDecoder::parse(std::string_view s, bool complete) const {
  if (s[0] == kEsc) return parse_escape(s, complete);
  return parse_plain(s, complete);
}

KeyDecoder::Parsed KeyDecoder::parse_plain(std::string_view s, bool complete) const {
  const auto c = static_cast<unsigned char>(s[0]);
  auto key = [](const KeyEvent& k, size_t len) { return Parsed{Status::Key, len, k}; };
  // Tested before everything else, so the erase character wins over any other meaning of its byte.
  // Code 0x08 is always Backspace here and never Ctrl+H.
  if (c == erase_char_ || c == 0x7F || c == 0x08) return key(special_key(scan::Backspace, 0), 1);
  switch (c) {
    case 0x00: return key(make_key_event(0x03, 0x00, kShiftCtrl), 1);  // Ctrl+2 / Ctrl+Space
    case 0x1C: return key(make_key_event(0x2B, 0x1C, kShiftCtrl), 1);  // Ctrl+Backslash
    case 0x1D: return key(make_key_event(0x1B, 0x1D, kShiftCtrl), 1);  // Ctrl+]
    case 0x1E: return key(make_key_event(0x07, 0x1E, kShiftCtrl), 1);  // Ctrl+6
    case 0x1F: return key(make_key_event(0x0C, 0x1F, kShiftCtrl), 1);  // Ctrl+-
    default: break;
  }
  if (c < 0x80) {
    auto k = key_for_char(c);
    if (!k) return Parsed{Status::Skip, 1, {}};
    return key(*k, 1);
  }
  // UTF-8: a character the PC character set has arrives as that byte with scan code 0, as
  // characters typed by their code on the PC keypad do.
  size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
  // A continuation byte without a lead byte, or a lead byte above the four-byte range, is dropped
  // alone so that decoding resumes at the next byte.
  if (len == 0 || c >= 0xF8) return Parsed{Status::Skip, 1, {}};
  if (s.size() < len) return complete ? Parsed{Status::Skip, s.size(), {}} : Parsed{Status::NeedMore, 0, {}};
  // The shift leaves just the payload bits of the lead byte. For C3 A9 the mask is 0x1F, giving 3;
  // the loop then makes (3 << 6) | 0x29 = 0xE9, which is é.
  char32_t cp = c & (0x7F >> len);
  for (size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // Only the bytes before the broken one are dropped, since that byte may be a key itself: C3
    // followed by 'a' still yields 'a'.
    if ((b & 0xC0) != 0x80) return Parsed{Status::Skip, i, {}};
    cp = (cp << 6) | (b & 0x3F);
  }
  auto byte = cp437_from_unicode(cp);
  // Results below 0x80 are dropped too, so a multi-byte form cannot pass for an ASCII key.
  if (!byte || *byte < 0x80) return Parsed{Status::Skip, len, {}};
  return key(make_key_event(0, *byte), len);
}

// Finds the longest added sequence at the front of the input. While a longer one could still
// arrive it asks for more, even if a shorter one already matches; after the timeout the shorter
// one is taken. No match returns nullopt, and the caller goes on to the built-in forms.
std::optional<KeyDecoder::Parsed> KeyDecoder::parse_described(std::string_view s,
                                                              bool complete) const {
  const KeyEvent* best = nullptr;
  size_t best_len = 0;
  bool longer_possible = false;
  for (const auto& [seq, key] : described_) {
    if (s.starts_with(seq)) {
      // The strict comparison lets the sequence added first win when the same bytes were added
      // twice.
      if (seq.size() > best_len) {
        best = &key;
        best_len = seq.size();
      }
    } else if (seq.size() > s.size() && std::string_view(seq).starts_with(s)) {
      longer_possible = true;
    }
  }
  if (longer_possible && !complete) return Parsed{Status::NeedMore, 0, {}};
  if (best != nullptr) return Parsed{Status::Key, best_len, *best};
  return std::nullopt;
}

KeyDecoder::Parsed KeyDecoder::parse_escape(std::string_view s, bool complete) const {
  const Parsed esc{Status::Key, 1, special_key(scan::Esc, 0)};
  if (s.size() == 1) return complete ? esc : Parsed{Status::NeedMore, 0, {}};
  if (auto d = parse_described(s, complete)) return *d;
  const auto c = static_cast<unsigned char>(s[1]);
  if (c == '[') return parse_csi(s, complete, 0);
  if (c == 'O') return parse_ss3(s, complete, 0);
  if (c == kEsc) {
    // Esc Esc: either Esc and then whatever follows, or Alt with a key sequence (rxvt).
    if (s.size() == 2) return complete ? esc : Parsed{Status::NeedMore, 0, {}};
    // Just the first Esc is consumed; the second stays in the buffer and is decoded on the next
    // pass.
    if (s[2] != '[' && s[2] != 'O') return esc;
    std::string_view rest = s.substr(1);
    Parsed inner = s[2] == '[' ? parse_csi(rest, complete, kShiftAlt)
                               : parse_ss3(rest, complete, kShiftAlt);
    if (inner.status == Status::NeedMore) return inner;
    // A length of 2 is the parsers' fallback for a bare Esc [ or Esc O, not a sequence, so the
    // first Esc is then a key of its own. Esc Esc [ A has an inner length of 3 and becomes Alt+Up
    // with length 4.
    if (inner.status == Status::Key && inner.length >= 3) {
      return Parsed{Status::Key, inner.length + 1, inner.key};
    }
    return esc;
  }
  // Alt (Esc prefix) with a key.
  std::optional<KeyEvent> k;
  // Backspace, Enter and Tab come before the range 1 to 26 because their codes lie within it. Code
  // 3 in that range becomes 'a' + 3 - 1 = 'c', so Ctrl+Alt+C.
  if (c == erase_char_ || c == 0x7F || c == 0x08) {
    k = special_key(scan::Backspace, kShiftAlt);
  } else if (c == '\r') {
    k = special_key(scan::Enter, kShiftAlt);
  } else if (c == '\t') {
    k = special_key(scan::Tab, kShiftAlt);
  } else if (c == ' ') {
    k = special_key(scan::Space, kShiftAlt);
  } else if (c >= 1 && c <= 26) {
    k = alt_key_for_char(static_cast<unsigned char>('a' + c - 1), true);  // Ctrl+Alt+letter
  } else if (c > ' ' && c < 0x7F) {
    k = alt_key_for_char(c, false);
  }
  if (!k) return esc;  // Esc, and the byte after it is a key of its own
  return Parsed{Status::Key, 2, *k};
}

KeyDecoder::Parsed KeyDecoder::parse_csi(std::string_view s, bool complete,
                                         uint16_t extra_flags) const {
  const Parsed need_more{Status::NeedMore, 0, {}};
  // Esc [ with nothing after it by the timeout was typed as Alt+[.
  if (s.size() == 2) {
    if (!complete) return need_more;
    return Parsed{Status::Key, 2, *alt_key_for_char('[', false)};
  }
  if (s[2] == '[') {  // Linux console F1-F5: Esc [ [ A ... E
    if (s.size() == 3) return complete ? Parsed{Status::Skip, 3, {}} : need_more;
    if (s[3] >= 'A' && s[3] <= 'E') return Parsed{Status::Key, 4, function_key(s[3] - 'A' + 1, 0)};
    return Parsed{Status::Skip, 4, {}};
  }
  size_t i = 2;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // '$' counts as an end although it lies below the usual final bytes 0x40 to 0x7E, because rxvt
    // closes shifted keys with it.
    if (b == '$' || (b >= 0x40 && b <= 0x7E)) break;
    // The offending byte is left in the buffer: in Esc [ 1 Esc, three bytes go and the second Esc
    // can start a new sequence.
    if (b < 0x20 || b > 0x3F) return Parsed{Status::Skip, i, {}};  // not a sequence after all
    ++i;
  }
  if (i >= s.size()) {
    // Unfinished: wait for the rest, unless it has run on too long to be a key.
    if (complete || s.size() > kLongestSequence) return Parsed{Status::Skip, s.size(), {}};
    return need_more;
  }
  const char final = s[i];
  const size_t length = i + 1;
  if (length > kLongestSequence) return Parsed{Status::Skip, length, {}};

  int params[4] = {0, 0, 0, 0};
  int count = 0;
  bool digits_seen = false;
  for (size_t j = 2; j < i; ++j) {
    const char b = s[j];
    if (b >= '0' && b <= '9') {
      // Digits stop counting once a value reaches 10000, so it stays below 100000 and cannot
      // overflow. Parameters after the fourth are not stored.
      if (count < 4 && params[count] < 10000) params[count] = params[count] * 10 + (b - '0');
      digits_seen = true;
    } else if (b == ';') {
      ++count;
    } else {
      return Parsed{Status::Skip, length, {}};  // private or intermediate forms: no key
    }
  }
  // Until here count holds the semicolons; it becomes the number of parameters. Esc [ 1 ; 5 A
  // gives 2 with params[1] = 5, so Ctrl+Up, while Esc [ A gives 0 and no modifiers.
  if (digits_seen || count > 0) ++count;
  const auto flags =
      static_cast<uint16_t>((count >= 2 ? modifier_flags(params[1]) : 0) | extra_flags);

  std::optional<KeyEvent> k;
  switch (final) {
    case '~': k = tilde_key(params[0], flags); break;
    // The rxvt endings carry the modifier themselves: Esc [ 3 ^ is Ctrl+Del.
    case '^': k = tilde_key(params[0], static_cast<uint16_t>(flags | kShiftCtrl)); break;
    case '$': k = tilde_key(params[0], static_cast<uint16_t>(flags | kShiftLeft)); break;
    case '@':
      k = tilde_key(params[0], static_cast<uint16_t>(flags | kShiftCtrl | kShiftLeft));
      break;
    default: k = letter_key(final, flags); break;
  }
  if (!k) return Parsed{Status::Skip, length, {}};
  return Parsed{Status::Key, length, *k};
}

KeyDecoder::Parsed KeyDecoder::parse_ss3(std::string_view s, bool complete,
                                         uint16_t extra_flags) const {
  if (s.size() == 2) {
    if (!complete) return Parsed{Status::NeedMore, 0, {}};
    return Parsed{Status::Key, 2, *alt_key_for_char('O', false)};
  }
  size_t i = 2;
  int modifier = 0;
  // Reads at most four digits, which keeps the value small. Esc O 5 P gives modifier 5, so
  // Ctrl+F1.
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i < 6) {
    modifier = modifier * 10 + (s[i] - '0');
    ++i;
  }
  if (i >= s.size()) return complete ? Parsed{Status::Skip, s.size(), {}} : Parsed{Status::NeedMore, 0, {}};
  const char final = s[i];
  const size_t length = i + 1;
  const auto flags = static_cast<uint16_t>(modifier_flags(modifier) | extra_flags);
  std::optional<KeyEvent> k;
  if (final == 'M') {
    k = special_key(scan::Enter, flags);
  } else {
    k = letter_key(final, flags);
    // Keypad characters are tried only without modifiers, since keypad_key takes no flags; with a
    // modifier the sequence is dropped.
    if (!k && flags == 0) k = keypad_key(final);
  }
  if (!k) return Parsed{Status::Skip, length, {}};
  return Parsed{Status::Key, length, *k};
}
