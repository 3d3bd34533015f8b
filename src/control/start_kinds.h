// The kinds of receiver start each protocol's commands can ask for, and their senders: in
// TALVEX binary message 1303 with the bits of word 7, cold (force cold start, invalidate RAM
// and RTC: 0x8005), warm (invalidate RAM: 0x0001) and hot (none: 0x0000, the plain reset); in
// KORVANE binary message 201, cold (its cold start word 0x0040) and reset (0x0010); in both
// NMEA protocols the initialisation sentence's restart, reset.
#pragma once

#include <string>
#include <string_view>

#include "console/protocol_mode.h"

struct Vestor;

struct StartKind {
  ProtocolMode protocol;
  const char* name;
  bool plain;  // the protocol's plain reset: the kind asked for when none is named
  void (*send)(Vestor& v);
};

// The kind of this name (any case) in the protocol, or nullptr.
const StartKind* find_start_kind(ProtocolMode protocol, std::string_view name);
const StartKind& plain_start_kind(ProtocolMode protocol);
// "TALVEX binary", "KORVANE NMEA", ... for a message naming the protocol.
const char* protocol_title(ProtocolMode protocol);
// The protocol's kinds as a list to show: "cold, warm, hot".
std::string start_kind_names(ProtocolMode protocol);
