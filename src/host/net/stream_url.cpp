/*
 * Turns the text of a correction source or a share into a RtcmSourceUrl or ShareUrl, and such a
 * value back into text. The parsers fill a local value and assign it to the caller's only on
 * success, so a refused text leaves `url` as it was and sets `error`. User and password are
 * percent-decoded on reading and encoded on writing, and IPv6 hosts gain their brackets again, so
 * that source_text with the password gives a text parse_rtcm_source reads back.
 */
#include "host/net/stream_url.h"

#include <cctype>
#include <string_view>

namespace {

bool parse_port(const std::string& text, uint16_t& port) {
  // Five digits at most keep the value at 99999 or below, so it cannot overflow before the range
  // check. "00080" gives 80, "70000" and "0" are refused.
  if (text.empty() || text.size() > 5) return false;
  unsigned long value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  if (value == 0 || value > 65535) return false;
  port = static_cast<uint16_t>(value);
  return true;
}

// The cast to unsigned char is needed here and in the checks below: the <cctype> functions are
// undefined for negative values other than EOF. An empty text passes.
bool printable(const std::string& text) {
  for (char c : text)
    if (std::iscntrl(static_cast<unsigned char>(c)) || c == ' ') return false;
  return true;
}

// Unlike printable, lets blanks through, since decoded user names and passwords may hold them.
bool has_control(const std::string& text) {
  for (char c : text)
    if (std::iscntrl(static_cast<unsigned char>(c))) return true;
  return false;
}

// A host name: letters, digits, '-', '.' and '_'.
bool host_name(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != '_')
      return false;
  return true;
}

// What may stand in brackets: an IPv6 literal (hex digits and ':', an IPv4 tail with '.').
bool ipv6_literal(const std::string& text) {
  if (text.find(':') == std::string::npos) return false;
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
  return true;
}

// "HOST[:PORT]" or "[V6]:PORT". A missing port gives `default_port` (0: a port is needed).
bool parse_host_port(const std::string& text, std::string& host, uint16_t& port,
                     uint16_t default_port) {
  std::string port_text;
  bool has_port = false;
  if (!text.empty() && text[0] == '[') {
    size_t close = text.find(']');
    if (close == std::string::npos) return false;
    host = text.substr(1, close - 1);
    if (!ipv6_literal(host)) return false;
    if (close + 1 < text.size()) {
      // Only a port may follow the bracket: "[::1]x" is refused, and "[::1]" alone counts as
      // having no port.
      if (text[close + 1] != ':') return false;
      port_text = text.substr(close + 2);
      has_port = true;
    }
  } else {
    // The first ':' splits, so an IPv6 address without brackets fails: "fe80::1" gives the host
    // "fe80" and the port text ":1", which parse_port refuses.
    size_t colon = text.find(':');
    host = text.substr(0, colon);
    // A ':' with nothing after it counts as a port given, so "host:" is refused and does not take
    // the default.
    has_port = colon != std::string::npos;
    if (has_port) port_text = text.substr(colon + 1);
    if (!host_name(host)) return false;
  }
  if (!has_port) {
    port = default_port;
    return port != 0;
  }
  return parse_port(port_text, port);
}

std::string host_text(const std::string& host) {
  return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// User information read as a URL holds it: "%XX" is the byte XX; a '%' not followed by two
// hex digits stands for itself.
std::string percent_decoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Needs both digits within the text: in "a%4" the '%' is kept. Decoded bytes are not looked at
    // again, so "%2541" becomes "%41", not "A".
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
        hex_value(text[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

// User information written for a URL: every byte but the unreserved and the sub-delimiters
// as "%XX", so that '/', '@', ':', '%' and blanks never end or split it.
std::string percent_encoded(const std::string& text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  static constexpr std::string_view kKept = "-._~!$&'()*+,;=";
  std::string out;
  for (char c : text) {
    // Taken as unsigned so that the shift below gives an index from 0 to 15: byte 0xE9 becomes
    // "%E9".
    auto b = static_cast<unsigned char>(c);
    if (std::isalnum(b) || kKept.find(c) != std::string_view::npos) {
      out += c;
    } else {
      out += '%';
      out += kDigits[b >> 4];
      out += kDigits[b & 15];
    }
  }
  return out;
}

}  // namespace

bool parse_rtcm_source(const std::string& text, RtcmSourceUrl& url, std::string& error) {
  RtcmSourceUrl out;
  // The prefix is all capitals or all small letters: "COM2" gives 2, while "Com2" and "COM5" fall
  // through to the last error.
  if (text.size() == 4 && (text.starts_with("COM") || text.starts_with("com")) &&
      text[3] >= '1' && text[3] <= '4') {
    out.kind = SourceKind::Serial;
    out.com = text[3] - '0';
    url = out;
    return true;
  }
  if (text.starts_with("tcp://")) {
    out.kind = SourceKind::Tcp;
    // The 0 means there is no default, so a TCP source must name its port.
    if (!parse_host_port(text.substr(6), out.host, out.port, 0)) {
      error = "a TCP source is tcp://HOST:PORT";
      return false;
    }
    url = out;
    return true;
  }
  if (text.starts_with("ntrip://")) {
    out.kind = SourceKind::Ntrip;
    std::string rest = text.substr(8);
    // The first '/' ends the authority, so one inside a user name or password must come as "%2F";
    // later ones belong to the mount point.
    size_t slash = rest.find('/');
    if (slash == std::string::npos || slash + 1 >= rest.size()) {
      error = "an NTRIP source needs a mount point: ntrip://[USER[:PASSWORD]@]HOST[:PORT]/MOUNT";
      return false;
    }
    out.mount = rest.substr(slash + 1);
    std::string authority = rest.substr(0, slash);
    // The password may hold '@' or ':'; the host never does, so the last '@' ends the user part.
    size_t at = authority.rfind('@');
    if (at != std::string::npos) {
      std::string credentials = authority.substr(0, at);
      authority = authority.substr(at + 1);
      // The first ':' ends the user name, so the password may hold more. From "me:a@b:c@host:2101"
      // come the user "me", the password "a@b:c" and the authority "host:2101".
      size_t colon = credentials.find(':');
      // Tested before decoding: a bare blank in the user name is refused, but "my%20name" is taken
      // as "my name".
      if (!printable(credentials.substr(0, colon))) {
        error = "an NTRIP source may not hold blanks or control characters";
        return false;
      }
      out.user = percent_decoded(credentials.substr(0, colon));
      if (colon != std::string::npos) out.password = percent_decoded(credentials.substr(colon + 1));
      if (out.user.empty()) {
        error = "an NTRIP source's user name is empty";
        return false;
      }
      // Tested after decoding, so that "%3A" or "%0A" cannot bring them in. Basic authorisation
      // joins user and password with ':', and one inside the name would shift the split.
      if (has_control(out.user) || out.user.find(':') != std::string::npos) {
        error = "an NTRIP user name may not hold ':' or control characters";
        return false;
      }
      if (has_control(out.password)) {
        error = "an NTRIP password may not hold control characters";
        return false;
      }
    }
    if (!parse_host_port(authority, out.host, out.port, kNtripDefaultPort)) {
      error = "an NTRIP source is ntrip://[USER[:PASSWORD]@]HOST[:PORT]/MOUNT";
      return false;
    }
    // The mount point is kept as written, without percent-decoding, and source_text writes it back
    // unchanged.
    if (!printable(out.mount)) {
      error = "an NTRIP source may not hold blanks or control characters";
      return false;
    }
    url = out;
    return true;
  }
  error = "an RTCM source is COM1-COM4, tcp://HOST:PORT or ntrip://[USER[:PASSWORD]@]HOST[:PORT]/MOUNT";
  return false;
}

std::string source_text(const RtcmSourceUrl& url, bool with_password) {
  switch (url.kind) {
    case SourceKind::Serial:
      return "COM" + std::to_string(url.com);
    case SourceKind::Tcp:
      return "tcp://" + host_text(url.host) + ":" + std::to_string(url.port);
    case SourceKind::Ntrip: {
      std::string who;
      if (!url.user.empty()) {
        who = percent_encoded(url.user);
        // A password is written only beside a user name, as the parser refuses an empty user.
        if (with_password && !url.password.empty()) who += ":" + percent_encoded(url.password);
        who += "@";
      }
      return "ntrip://" + who + host_text(url.host) + ":" + std::to_string(url.port) + "/" +
             url.mount;
    }
  }
  return {};
}

// The form for display: it keeps the user name but leaves the password out.
std::string shown_source(const RtcmSourceUrl& url) { return source_text(url, false); }

// Host, port and mount point without any user information. For sources that have a host; the
// parser fills in none for a serial one.
std::string source_address(const RtcmSourceUrl& url) {
  std::string address = host_text(url.host) + ":" + std::to_string(url.port);
  return url.kind == SourceKind::Ntrip ? address + "/" + url.mount : address;
}

std::string share_text(const ShareUrl& url) {
  switch (url.kind) {
    case ShareKind::None:
      return {};
    case ShareKind::Pty:
      return "pty";
    case ShareKind::Tcp:
      // The address is written out even when the parsed text gave only a port.
      return "tcp://" + host_text(url.address) + ":" + std::to_string(url.port);
  }
  return {};
}

bool parse_share(const std::string& text, ShareUrl& url, std::string& error) {
  ShareUrl out;
  if (text == "pty") {
    out.kind = ShareKind::Pty;
    url = out;
    return true;
  }
  if (text.starts_with("tcp://")) {
    out.kind = ShareKind::Tcp;
    std::string rest = text.substr(6);
    // Without a ':' the whole rest must be a port: "5000" leaves the address at ShareUrl's
    // default, and "localhost" is refused.
    bool has_address = rest.find(':') != std::string::npos;
    bool ok = has_address ? parse_host_port(rest, out.address, out.port, 0)
                          : parse_port(rest, out.port);
    // A TCP share that fails to parse falls through to the same error as an unknown form.
    if (ok) {
      url = out;
      return true;
    }
  }
  error = "a share is tcp://[ADDRESS:]PORT or pty";
  return false;
}
