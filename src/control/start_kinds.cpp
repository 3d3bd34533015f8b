/*
 * Looks up and describes the receiver starts that each protocol offers, all from one table. A
 * caller finds a StartKind by name or takes the protocol's plain one, then calls its send function
 * with the Vestor. The title and name list supply the text for messages.
 */
#include "control/start_kinds.h"

#include <array>
#include <cctype>

#include "binproto/command_send.h"
#include "control/receiver_commands.h"
#include "counters/counter_table.h"
#include "korvane/korvane_initialisation.h"
#include "nmea/nmea_sentences.h"
#include "vestor.h"

namespace {

// 1303 with the option variables of invalidate RAM, EEPROM, RTC and force cold start.
void send_1303(Vestor& v, std::array<uint16_t, 4> bits) {
  v.bin.records.m1303 = {};
  // All four options are replaced on each call, so no bit of an earlier start carries over.
  v.bin.options.m1303 = bits;
  send_talvex_command(v, 1303);
}

// EEPROM, the second value, is 0 in all three kinds.
void talvex_cold(Vestor& v) { send_1303(v, {1, 0, 1, 1}); }
void talvex_warm(Vestor& v) { send_1303(v, {1, 0, 0, 0}); }
void talvex_hot(Vestor& v) { send_1303(v, {0, 0, 0, 0}); }

void korvane_cold(Vestor& v) {
  // This changes the kept dialog setting and does not put it back after the send.
  v.dialogs.cold_start_disabled = false;
  send_korvane_cold_start_control(v);
}

// The restart sentence without the pause the dialogs wait after it: the receiver's first
// reports after the restart must reach the test as they come.
void nmea_restart(Vestor& v) {
  clear_message_counters(v);
  send_counted_nmea(v, "INIT", kNmeaRestartSentence);
}

// Each protocol has one plain row. Names must be lower case, because same_word lowers only the
// typed word. The row order is the order start_kind_names lists, and plain_start_kind refers to
// the third row by its index.
constexpr StartKind kStartKinds[] = {
    {TalvexBinary, "cold", false, talvex_cold},
    {TalvexBinary, "warm", false, talvex_warm},
    {TalvexBinary, "hot", true, talvex_hot},
    {KorvaneBinary, "cold", false, korvane_cold},
    {KorvaneBinary, "reset", true, korvane_reset_receiver},
    {TalvexNmea, "reset", true, nmea_restart},
    {KorvaneNmea, "reset", true, nmea_restart},
};

bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The cast matters because tolower is undefined for negative char values.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

}  // namespace

const StartKind* find_start_kind(ProtocolMode protocol, std::string_view name) {
  for (const StartKind& k : kStartKinds)
    if (k.protocol == protocol && same_word(name, k.name)) return &k;
  return nullptr;
}

const StartKind& plain_start_kind(ProtocolMode protocol) {
  for (const StartKind& k : kStartKinds)
    if (k.protocol == protocol && k.plain) return k;
  // Reached only for a protocol value without a plain row; the result is then the TALVEX hot
  // start, since a reference cannot be empty.
  return kStartKinds[2];
}

const char* protocol_title(ProtocolMode protocol) {
  switch (protocol) {
    case TalvexBinary: return "TALVEX binary";
    case TalvexNmea: return "TALVEX NMEA";
    case KorvaneBinary: return "KORVANE binary";
    case KorvaneNmea: return "KORVANE NMEA";
  }
  return "selected";
}

std::string start_kind_names(ProtocolMode protocol) {
  std::string names;
  for (const StartKind& k : kStartKinds) {
    if (k.protocol != protocol) continue;
    // The separator goes in only before a second or later name; a protocol without rows gives an
    // empty string.
    if (!names.empty()) names += ", ";
    names += k.name;
  }
  return names;
}
