// RTCM sources and share addresses as text. The first byte picks which (even a source, odd a
// share); the rest is the text. Whatever reads as one is written as the program stores it,
// and that text reads back to the same record: the password included when it is kept, left
// out of what is shown, and the stored text fits one line of "vestor.ini".
#include <cctype>
#include <string>

#include "fuzz_program.h"
#include "host/net/stream_url.h"

namespace {

bool fits_a_settings_line(const std::string& text) {
  for (char c : text)
    if (std::iscntrl(static_cast<unsigned char>(c))) return false;
  return !text.empty() && !std::isspace(static_cast<unsigned char>(text.back()));
}

void check_source(const std::string& text) {
  RtcmSourceUrl url;
  std::string error;
  if (!parse_rtcm_source(text, url, error)) {
    fuzz::check(!error.empty(), "a source was refused without a reason");
    return;
  }
  const std::string stored = source_text(url, true);
  fuzz::check(fits_a_settings_line(stored), "a stored source does not fit one settings line");
  RtcmSourceUrl again;
  fuzz::check(parse_rtcm_source(stored, again, error), "a stored source does not read back");
  fuzz::check(again == url, "a stored source reads back to another source");

  RtcmSourceUrl seen;
  fuzz::check(parse_rtcm_source(shown_source(url), seen, error), "a shown source does not read");
  RtcmSourceUrl without_password = url;
  without_password.password.clear();
  fuzz::check(seen == without_password, "a shown source holds more or less than the source");
  fuzz::check(source_text(url, false) == shown_source(url), "the shown source is not the stored one");
}

void check_share(const std::string& text) {
  ShareUrl url;
  std::string error;
  if (!parse_share(text, url, error)) return;
  ShareUrl again;
  fuzz::check(parse_share(share_text(url), again, error), "a written share does not read back");
  fuzz::check(again == url, "a written share reads back to another share");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((data[0] & 1) == 0)
    check_source(text);
  else
    check_share(text);
  return 0;
}
