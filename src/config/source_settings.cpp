#include "config/source_settings.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/file_mode.h"
#include "vestor.h"

namespace {

constexpr const char* kSourceKey = "RTCM SOURCE ";
constexpr const char* kVersionKey = "NTRIP VERSION ";

// The time-outs of a network source, in seconds; a line is written only when its value is not
// the default, and a value that is not a number from 0.1 to 3600 is not taken.
struct TimeoutLine {
  const char* key;
  double NetState::*value;
  double default_value;
};
constexpr TimeoutLine kTimeoutLines[] = {
    {"RTCM ANSWER TIMEOUT ", &NetState::answer_timeout, 15.0},
    {"RTCM STREAM TIMEOUT ", &NetState::stream_timeout, 30.0},
};

bool read_timeout_line(NetState& net, const std::string& text) {
  for (const TimeoutLine& t : kTimeoutLines) {
    if (!text.starts_with(t.key)) continue;
    const char* value = text.c_str() + std::strlen(t.key);
    char* end = nullptr;
    double seconds = std::strtod(value, &end);
    if (end != value && *end == '\0' && seconds >= 0.1 && seconds <= 3600) net.*t.value = seconds;
    return true;
  }
  return false;
}

// One line of the file however long it is, without its line end; false at the end.
bool read_line(std::FILE* f, std::string& text) {
  text.clear();
  char part[1024];
  while (std::fgets(part, sizeof part, f) != nullptr) {
    text += part;  // a NUL byte ends the part there: the line may still be empty
    if (!text.empty() && text.back() == '\n') return true;
  }
  return !text.empty();
}

}  // namespace

void read_source_lines(Vestor& v, std::FILE* f) {
  std::rewind(f);
  std::string text;
  while (read_line(f, text)) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    if (read_timeout_line(v.net, text)) continue;
    if (text.starts_with(kVersionKey)) {
      std::string value = text.substr(std::strlen(kVersionKey));
      v.net.ntrip_version = value == "1" ? 1 : 2;
      continue;
    }
    if (!text.starts_with(kSourceKey)) continue;
    RtcmSourceUrl url;
    std::string error;
    if (!parse_rtcm_source(text.substr(std::strlen(kSourceKey)), url, error) ||
        url.kind == SourceKind::Serial)
      continue;
    v.net.rtcm_source = url;
    v.net.keep_password = !url.password.empty();
  }
}

bool source_lines_hold_password(const Vestor& v) {
  return v.net.rtcm_source.kind != SourceKind::Serial && v.net.keep_password &&
         !v.net.rtcm_source.password.empty();
}

void write_source_lines(Vestor& v, std::FILE* f) {
  if (v.net.ntrip_version == 1) std::fprintf(f, "%s1\n", kVersionKey);
  for (const TimeoutLine& t : kTimeoutLines)
    if (v.net.*t.value != t.default_value) std::fprintf(f, "%s%g\n", t.key, v.net.*t.value);
  const RtcmSourceUrl& url = v.net.rtcm_source;
  if (url.kind == SourceKind::Serial) return;
  bool with_password = source_lines_hold_password(v);
  // Owner-only before the password is written, so that it is never readable by others (the
  // file is created so; this makes sure of it).
  if (with_password && !restrict_to_owner(f)) with_password = false;
  std::fprintf(f, "%s%s\n", kSourceKey, source_text(url, with_password).c_str());
}
