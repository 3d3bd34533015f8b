/*
 * Checking and applying are separate passes over the arguments. check_source_option parses into
 * temporaries and changes no state, while apply_source_options parses again, writes to v.net and
 * v.serial.rtcm, and silently passes over values that do not parse. Both turn to the environment
 * only for an NTRIP user without a password.
 */
#include "net/source_options.h"

#include <cctype>
#include <cstdlib>

#include "host/net/stream_url.h"
#include "vestor.h"

namespace {

// The name must be followed directly by "=", so a bare "--rtcm" does not match; "--rtcm=" matches
// with an empty value.
bool value_of(const std::string& arg, const char* name, std::string& value) {
  std::string prefix = std::string(name) + "=";
  if (!arg.starts_with(prefix)) return false;
  value = arg.substr(prefix.size());
  return true;
}

}  // namespace

OptionCheck check_source_option(const std::string& arg, std::string& error) {
  std::string value;
  if (value_of(arg, "--rtcm", value)) {
    RtcmSourceUrl url;
    if (!parse_rtcm_source(value, url, error)) return OptionCheck::Bad;
    // The variable's password is taken as it stands, with no decoding.
    if (url.kind == SourceKind::Ntrip && !url.user.empty() && url.password.empty())
      if (const char* p = std::getenv(kPasswordVariable))
        for (const char* c = p; *c != '\0'; ++c)
          if (std::iscntrl(static_cast<unsigned char>(*c))) {
            // The message names the variable, not its contents, so the password stays off the
            // screen.
            error = std::string(kPasswordVariable) + " may not hold control characters";
            return OptionCheck::Bad;
          }
    return OptionCheck::Good;
  }
  if (value_of(arg, "--ntrip-version", value)) {
    if (value == "1" || value == "2") return OptionCheck::Good;
    error = "the NTRIP version is 1 or 2";
    return OptionCheck::Bad;
  }
  if (value_of(arg, "--share", value)) {
    ShareUrl url;
    return parse_share(value, url, error) ? OptionCheck::Good : OptionCheck::Bad;
  }
  if (arg == "--save-password" || arg == "--share-commands") return OptionCheck::Good;
  return OptionCheck::NotOurs;
}

bool apply_source_options(Vestor& v, const std::vector<std::string>& args) {
  bool changed = false;
  bool save_password = false;
  // Index 0 is skipped as the program's name.
  for (size_t i = 1; i < args.size(); ++i) {
    std::string value;
    std::string error;
    if (value_of(args[i], "--ntrip-version", value) && (value == "1" || value == "2")) {
      int version = value[0] - '0';
      changed |= version != v.net.ntrip_version;
      v.net.ntrip_version = version;
    }
    if (args[i] == "--save-password") save_password = true;
    RtcmSourceUrl url;
    if (!value_of(args[i], "--rtcm", value) || !parse_rtcm_source(value, url, error)) continue;
    if (url.kind == SourceKind::Serial) {
      SerialPort& r = v.serial.rtcm;
      changed |= r.com != url.com || v.net.rtcm_source.kind != SourceKind::Serial;
      r.com = static_cast<int16_t>(url.com);
      // The usual PC interrupt lines: COM1 and COM3 share IRQ 4, the others get IRQ 3.
      r.irq = (url.com == 1 || url.com == 3) ? 4 : 3;
      // Drops the former network source, along with its user and password.
      v.net.rtcm_source = RtcmSourceUrl{};
      continue;
    }
    if (url.kind == SourceKind::Ntrip && !url.user.empty() && url.password.empty())
      if (const char* p = std::getenv(kPasswordVariable)) url.password = p;
    changed |= source_text(url, true) != source_text(v.net.rtcm_source, true) ||
               url.kind != v.net.rtcm_source.kind;
    v.net.rtcm_source = url;
    // A source given anew keeps its password out of the file unless asked again.
    v.net.keep_password = false;
  }
  // Done after the loop because a network --rtcm= clears keep_password: the option then works on
  // either side of it.
  if (save_password && !v.net.keep_password) {
    v.net.keep_password = true;
    changed = true;
  }
  return changed;
}
