// Command sentences to the receiver: the sender that completes every sentence with its
// checksum and line end, and the texts of the fixed and operator-built commands.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/protocol_mode.h"

struct Vestor;

// The whole sentence body a command may have: with '*', two digits, CR, LF and a terminator it
// fills the 80-character send buffer.
constexpr size_t kNmeaCommandTextLength = 74;

// The bytes sent for `text` ("$" and the body): upper-cased (a-z only), '*', the exclusive-or
// of everything after the '$' as two upper-case hexadecimal digits, CR and LF. A longer body is
// cut to fit the send buffer first.
std::string complete_nmea_sentence(std::string_view text);

// Sends the completed sentence byte by byte on the GPS port, writes "NMEA SENT" in the link
// status field, shows the sentence (without CR LF) on the prompt line and refreshes the
// counter table while it is on screen.
void send_nmea_sentence(Vestor& v, std::string_view text);

// Adds 1 to the named NMEA counter and sends the sentence: the road of every NMEA command
// (it marks the command sent for the dialog that asked for it).
void send_counted_nmea(Vestor& v, std::string_view counter, std::string_view text);

// "$IIGPQ,GGA"
std::string nmea_query_text(std::string_view id);
// The KORVANE log control: "$PTQXLOG,GGA,A,1", or "$PTQXLOG,???,V," for "???".
std::string nmea_log_text(std::string_view id, char flag, int interval);
// The TALVEX log control. `flag` 0 leaves the enable field empty (no change); `timing` false
// leaves trigger, interval and offset empty; "???" gives "$PTQXILOG,???,V,,,".
std::string nmea_ilog_text(std::string_view id, char flag, bool timing, char trigger,
                           int interval, int offset);

// The default log set of an NMEA protocol, in the order sent, and the counter each counts in.
struct NmeaDefaultLogs {
  std::span<const char* const> sentences;
  const char* counter;
};
NmeaDefaultLogs nmea_default_logs(ProtocolMode protocol);
