#include "config/source_settings.h"

#include <cctype>
#include <cstring>
#include <string>

#include "host/file_mode.h"
#include "vestor.h"

namespace {

constexpr const char* kSourceKey = "RTCM SOURCE ";
constexpr const char* kVersionKey = "NTRIP VERSION ";

}  // namespace

void read_source_lines(Vestor& v, std::FILE* f) {
  std::rewind(f);
  char line[1024];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    std::string text(line);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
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

void write_source_lines(Vestor& v, std::FILE* f) {
  if (v.net.ntrip_version == 1) std::fprintf(f, "%s1\n", kVersionKey);
  const RtcmSourceUrl& url = v.net.rtcm_source;
  if (url.kind == SourceKind::Serial) return;
  bool with_password = v.net.keep_password && !url.password.empty();
  // Owner-only before the password is written, so that it is never readable by others.
  if (with_password && !restrict_to_owner(f)) with_password = false;
  std::fprintf(f, "%s%s\n", kSourceKey, source_text(url, with_password).c_str());
}
