// Where corrections come from and where the receiver's stream is shared, as written on the
// command line and in "vestor.ini":
//   RTCM source   COMn | tcp://HOST:PORT | ntrip://[USER[:PASSWORD]@]HOST[:PORT]/MOUNT
//   share         tcp://[ADDRESS:]PORT | pty
// A HOST or ADDRESS is a host name (letters, digits, '-', '.', '_') or an IPv6 address in
// brackets ("[::1]"); nothing else stands in brackets. USER and PASSWORD are read as a URL's
// user information: "%2F" is '/', so a password may hold any character but a control
// character; the text written for a source percent-encodes them again.
#pragma once

#include <cstdint>
#include <string>

enum class SourceKind { Serial, Tcp, Ntrip };

struct RtcmSourceUrl {
  SourceKind kind = SourceKind::Serial;
  int com = 2;  // Serial: the COM number 1-4
  std::string user;
  std::string password;
  std::string host;
  uint16_t port = 0;
  std::string mount;
  bool operator==(const RtcmSourceUrl&) const = default;
};

constexpr uint16_t kNtripDefaultPort = 2101;

// Reads an RTCM source. False with `error` set (in words for the user, never holding the
// password) when the text is not one.
bool parse_rtcm_source(const std::string& text, RtcmSourceUrl& url, std::string& error);

// The source as the user may see it: the password left out ("ntrip://joe@caster:2101/MNT").
std::string shown_source(const RtcmSourceUrl& url);
// The source as it is stored: with the password only when `with_password` is true.
std::string source_text(const RtcmSourceUrl& url, bool with_password);

// The source's address alone, for the second prompt line: "caster:2101/MNT", "host:5000".
std::string source_address(const RtcmSourceUrl& url);

enum class ShareKind { None, Tcp, Pty };

struct ShareUrl {
  ShareKind kind = ShareKind::None;
  std::string address = "127.0.0.1";  // Tcp: where to listen
  uint16_t port = 0;
  bool operator==(const ShareUrl&) const = default;
};

bool parse_share(const std::string& text, ShareUrl& url, std::string& error);
// The share as it is written on the command line: "pty", "tcp://127.0.0.1:5000".
std::string share_text(const ShareUrl& url);

// How the RTCM slot reaches a network source: the source itself as read, never turned back
// into text, the NTRIP version asked, and how long the source may stay silent.
struct NetworkSourceSettings {
  RtcmSourceUrl url;
  int ntrip_version = 2;
  double answer_timeout = 15.0;  // seconds from the request to the end of the caster's answer
  double stream_timeout = 30.0;  // seconds without a byte while the stream runs
};
