/*
 * Asks the operator for serial port parameters and sends them as a TALVEX 1330 record, a KORVANE
 * 217 frame or an ICOM sentence. The code tables serve twice: a rate or parity without a code is
 * refused, and the same lookup later supplies the word to send. The check must therefore come
 * before any frame or record is filled. A cancelled question or a refused setting sends nothing.
 */
#include "control/port_settings.h"

#include <array>
#include <cctype>
#include <cstdio>

#include "control/dialog_send.h"
#include "console/dialog.h"
#include "console/prompt_line.h"
#include "console/timing.h"
#include "korvane/korvane_words.h"
#include "nmea/nmea_sentences.h"
#include "binproto/talvex_words.h"
#include "binproto/frame_send.h"
#include "binproto/word_access.h"
#include "vestor.h"

namespace {

struct BaudCode {
  int32_t baud;
  uint16_t code;
};

// Rate 0 is the custom rate of the TALVEX receivers, set by a pre-scale and a post-scale.
constexpr auto kTalvexBauds = std::to_array<BaudCode>({
    {0, 0}, {300, 1}, {600, 2}, {1200, 3}, {2400, 4}, {4800, 5}, {9600, 6},
    {19200, 7}, {38400, 8}, {57600, 9}, {76800, 10}, {115200, 11},
});
// The same rate has another code here than in the TALVEX table: 9600 is 5 here and 6 there. Rates
// above 9600 have none, so they are refused for KORVANE.
constexpr auto kKorvaneBauds = std::to_array<BaudCode>({
    {300, 0}, {600, 1}, {1200, 2}, {2400, 3}, {4800, 4}, {9600, 5},
});

// Only an exact rate matches: 9600 finds its code, 96 finds nothing.
template <size_t N>
std::optional<uint16_t> code_of(const std::array<BaudCode, N>& table, int32_t baud) {
  for (const BaudCode& b : table)
    if (b.baud == baud) return b.code;
  return std::nullopt;
}

// The parity letters in code order.
std::optional<uint16_t> parity_code(const char (&letters)[4], char parity) {
  char p = static_cast<char>(std::toupper(static_cast<unsigned char>(parity)));
  // The fourth element of letters is the string's terminator; stopping after three keeps a zero
  // character from matching it.
  for (uint16_t k = 0; k < 3; ++k)
    if (letters[k] == p) return k;
  return std::nullopt;
}

// The cast matters where char is signed: toupper is undefined for negative values other than EOF.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
bool yes(char c) { return upper(c) == 'Y'; }

// These values are the defaults offered in the questions. A port the operator leaves alone keeps
// them, and 9600 with N has valid codes, so it passes the check made on both ports.
struct TalvexPort {
  int32_t baud = 9600;
  char parity = 'N';
  int16_t data_bits = 8;
  int16_t stop_bits = 1;
  int16_t pre_scale = 0;
  int16_t post_scale = 0;
};

// The questions of one TALVEX port ("HOST" or "AUX"); false when one was cancelled.
bool ask_talvex_port(Vestor& v, const char* const (&prompts)[6], TalvexPort& port) {
  auto baud = ask_long(v, prompts[0], port.baud);
  if (!baud) return false;
  port.baud = *baud;
  auto parity = ask_char(v, prompts[1], port.parity);
  if (!parity) return false;
  port.parity = upper(*parity);
  auto data = ask_int(v, prompts[2], port.data_bits);
  if (!data) return false;
  port.data_bits = *data;
  auto stop = ask_int(v, prompts[3], port.stop_bits);
  if (!stop) return false;
  port.stop_bits = *stop;
  // The scales mean something only for the custom rate 0; for any other rate they are not asked
  // and keep their 0.
  if (port.baud != 0) return true;
  auto pre = ask_int(v, prompts[4], port.pre_scale);
  if (!pre) return false;
  port.pre_scale = *pre;
  auto post = ask_int(v, prompts[5], port.post_scale);
  if (!post) return false;
  port.post_scale = *post;
  return true;
}

constexpr const char* kHostPrompts[6] = {
    "HOST PORT BAUD RATE (0/3/6/12/24/48/96/192/384/576/768/115200) -> ",
    "HOST PORT PARITY (N,O,E) -> ",
    "HOST PORT DATA BITS (7,8) -> ",
    "HOST PORT STOP BITS (1,2) -> ",
    "HOST PORT PRE-SCALE (0-255) -> ",
    "HOST POST POST-SCALE (0-7) -> ",
};
constexpr const char* kAuxPrompts[6] = {
    "AUX PORT BAUD RATE (0/3/6/12/24/48/96/192/384/576/768/115200) -> ",
    "AUX PORT PARITY (N,O,E) -> ",
    "AUX PORT DATA BITS (7,8) -> ",
    "AUX PORT STOP BITS (1,2) -> ",
    "AUX PORT PRE-SCALE (0-255) -> ",
    "AUX POST POST-SCALE (0-7) -> ",
};

// Record words of port `port` (0 or 1): data bits - 7, stop bits - 1, parity code, baud code,
// pre-scale, post-scale.
void fill_port(std::array<uint16_t, 14>& words, int port, const TalvexPort& p) {
  using W = Words1330;
  // The offsets added below count from the port's first word, so one set serves both ports.
  const size_t first = record_word(W::port(port));
  // The record holds offsets, not counts: 8 data bits are stored as 1, and 1 stop bit as 0.
  words[first + W::kDataBits] = static_cast<uint16_t>(p.data_bits - 7);
  words[first + W::kStopBits] = static_cast<uint16_t>(p.stop_bits - 1);
  // Both lookups are dereferenced unchecked, so talvex_port_valid must have accepted the port
  // first; an empty optional here would be undefined behaviour.
  words[first + W::kParityCode] = *talvex_parity_code(p.parity);
  words[first + W::kBaudCode] = *talvex_baud_code(p.baud);
  words[first + W::kPreScale] = static_cast<uint16_t>(p.pre_scale);
  words[first + W::kPostScale] = static_cast<uint16_t>(p.post_scale);
}

bool talvex_port_valid(const TalvexPort& p) {
  return talvex_baud_code(p.baud).has_value() && talvex_parity_code(p.parity).has_value();
}

}  // namespace

std::optional<uint16_t> talvex_baud_code(int32_t baud) { return code_of(kTalvexBauds, baud); }
std::optional<uint16_t> korvane_baud_code(int32_t baud) { return code_of(kKorvaneBauds, baud); }
// A letter's place in the string is its code, so the order must not change: E is 2 here but 1 for
// KORVANE.
std::optional<uint16_t> talvex_parity_code(char parity) { return parity_code("NOE", parity); }
std::optional<uint16_t> korvane_parity_code(char parity) { return parity_code("OEN", parity); }

// A result always has a rate and a parity with KORVANE codes, which lets the callers dereference
// the lookups. A cancel returns nothing silently; a refused setting also shows a message.
std::optional<AuxPortSettings> ask_aux_port(Vestor& v) {
  AuxPortSettings s;
  auto baud = ask_long(v, "AUX PORT BAUD RATE (3/6/12/24/48/9600) -> ", s.baud);
  if (!baud) return std::nullopt;
  s.baud = *baud;
  auto parity = ask_char(v, "AUX PORT PARITY (N,O,E) -> ", s.parity);
  if (!parity) return std::nullopt;
  s.parity = upper(*parity);
  auto data = ask_int(v, "AUX PORT DATA BITS (7,8) -> ", s.data_bits);
  if (!data) return std::nullopt;
  s.data_bits = *data;
  auto stop = ask_int(v, "AUX PORT STOP BITS (1,2) -> ", s.stop_bits);
  if (!stop) return std::nullopt;
  s.stop_bits = *stop;
  if (!korvane_baud_code(s.baud) || !korvane_parity_code(s.parity)) {
    show_prompt_message(v, "INVALID PORT SETTINGS");
    return std::nullopt;
  }
  return s;
}

void talvex_port_settings(Vestor& v) {
  TalvexPort host;
  TalvexPort aux;
  // Only the ports confirmed in this dialog are sent: the flags start clear, whatever an
  // earlier dialog or the receiver's last 1330 left in them.
  std::array<uint16_t, 2> valid{};
  // Cleared before the first question, so the words of a port that is not confirmed go out as
  // zero.
  v.bin.records.m1330 = {};
  auto modify_host = ask_char(v, "MODIFY HOST PORT SETTINGS? (Y,N) -> ", 'N');
  if (!modify_host) return;
  if (yes(*modify_host)) {
    if (!ask_talvex_port(v, kHostPrompts, host)) return;
    valid[0] = 1;
  }
  auto modify_aux = ask_char(v, "MODIFY AUX PORT SETTINGS? (Y,N) -> ", 'N');
  if (!modify_aux) return;
  if (yes(*modify_aux)) {
    if (!ask_talvex_port(v, kAuxPrompts, aux)) return;
    valid[1] = 1;
  }
  // Both ports are tested, but an unmodified one holds its defaults, so only entered values can
  // fail.
  if (!talvex_port_valid(host) || !talvex_port_valid(aux)) {
    show_prompt_message(v, "INVALID PORT SETTINGS");
    return;
  }
  if (valid[0] == 0 && valid[1] == 0) {
    show_prompt_message(v, "NEITHER PORT SETTINGS VALID");
    return;
  }
  auto& words = v.bin.records.m1330.words;
  if (valid[0] != 0) fill_port(words, 0, host);
  if (valid[1] != 0) fill_port(words, 1, aux);
  // The flags replace the stored ones only after both checks, just before the send; a cancelled
  // dialog leaves the stored flags as they were.
  v.bin.options.m1330 = valid;
  send_dialog_command(v, 1330);
}

void korvane_aux_port_settings(Vestor& v) {
  auto s = ask_aux_port(v);
  if (!s) return;
  using W = Korvane217Words;
  // The frame has to be begun before its words are put in, and the send comes last because it
  // transmits the shared outgoing buffer.
  begin_binary_frame(v, 217, W::kFrameWords);
  FrameSpan f = v.bin.out_frame;
  put_word(*korvane_baud_code(s->baud), f, W::kBaudCode);
  put_word(*korvane_parity_code(s->parity), f, W::kParityCode);
  // Unlike the 1330 record, these words carry the plain counts: 8 data bits are sent as 8.
  put_word(static_cast<uint16_t>(s->stop_bits), f, W::kStopBits);
  put_word(static_cast<uint16_t>(s->data_bits), f, W::kDataBits);
  send_korvane_dialog_frame(v, 217);
}

void korvane_nmea_aux_port_settings(Vestor& v) {
  auto s = ask_aux_port(v);
  if (!s) return;
  char text[64];
  // The sentence carries the values themselves, not codes, with stop bits before data bits: 4800,
  // E, 8 data bits and 1 stop bit give $PTQXICOM,,,4800,E,1,8, and the KORVANE code lookup has
  // served only as a check.
  std::snprintf(text, sizeof text, "$PTQXICOM,,,%i,%c,%i,%i,", static_cast<int>(s->baud), s->parity,
                s->stop_bits, s->data_bits);
  send_counted_nmea(v, "ICOM", text);
  delay_seconds(v, kNmeaCommandPause);
}
