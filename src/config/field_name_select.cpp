/*
 * Turns a field name typed by the operator into the number of the message to log. The name entered
 * is kept in the configuration, then looked up in a fixed table by a comparison that ignores case.
 * A result of 0 covers both a cancelled prompt and an unknown name, and only the latter is
 * reported here.
 */
#include "config/field_name_select.h"

#include <array>
#include <cctype>
#include <string>

#include "console/dialog.h"
#include "console/prompt_line.h"
#include "vestor.h"

namespace {

struct FieldName {
  const char* name;
  int16_t message;
};

// In comparison order: alphabetical but for "GSEP" before "GPSNSEC" and "M" between "LON"
// and "MAG".
constexpr auto kFieldNames = std::to_array<FieldName>({
    {"AGE", 1005},          {"ALT", 1000},      {"ANTYPE", 1012},  {"AZI", 1003},
    {"CARRIERPHASE", 1102}, {"CB", 1000},       {"CBS", 1000},     {"CD", 1000},
    {"CDS", 1000},          {"CH", 1002},       {"CLM", 1000},     {"CN", 1002},
    {"COG", 1000},          {"COLDTO", 1012},   {"CSW1", 1102},    {"CSW2", 1102},
    {"DATE", 1000},         {"DATUM", 1012},    {"DAY", 1000},     {"DGPSTO", 1012},
    {"ECULRTI", 1005},      {"EHPE", 1000},     {"EHVE", 1000},    {"EL", 1003},
    {"ENAB", 1012},         {"ETE", 1000},      {"EVPE", 1000},    {"GDOP", 1003},
    {"GPSSEC", 1000},       {"GSEP", 1000},     {"GPSNSEC", 1000}, {"HDOP", 1003},
    {"HLTH", 1005},         {"INVAL", 1000},    {"LAT", 1000},     {"LON", 1000},
    {"M", 1000},            {"MAG", 1000},      {"MASK", 1012},    {"MEHPE", 1012},
    {"MEVPE", 1012},        {"NVIS", 1003},     {"PLAT", 1012},    {"POLAR", 1000},
    {"PORT1", 1130},        {"PORT2", 1130},    {"POSX", 1001},    {"POSY", 1001},
    {"POSZ", 1001},         {"PSEUDO RANGE", 1102}, {"RANGRATE", 1102}, {"SATS", 1000},
    {"SPD", 1000},          {"STAT", 1000},     {"STATUS", 1005},  {"STNID", 1005},
    {"SV", 1002},           {"TDOP", 1003},     {"TYPE", 1000},    {"UTC TIME", 1108},
    {"UVEC", 1002},         {"VALID", 1012},    {"VDOP", 1003},    {"VELX", 1001},
    {"VELY", 1001},         {"VELZ", 1001},     {"WEEK", 1000},    {"XSV", 1012},
});

// The longest name the table holds.
constexpr size_t kFieldNameLength = 12;

// Run by the static_assert below, so a name longer than kFieldNameLength stops the build; "PSEUDO
// RANGE" has exactly 12 characters.
constexpr bool names_fit() {
  for (const FieldName& f : kFieldNames)
    if (std::string_view(f.name).size() > kFieldNameLength) return false;
  return true;
}
static_assert(names_fit());

// Equal lengths are required first, which keeps b[k] in range and stops "LA" from matching "LAT".
// The casts matter because toupper is undefined for negative char values other than EOF.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (std::toupper(static_cast<unsigned char>(a[k])) !=
        std::toupper(static_cast<unsigned char>(b[k])))
      return false;
  return true;
}

}  // namespace

// Scans from the start, so the lookup does not depend on the table's order; "lat" gives 1000. No
// entry uses message 0, which leaves it free to mean not found.
int16_t message_for_field_name(std::string_view name) {
  for (const FieldName& f : kFieldNames)
    if (same_name(name, f.name)) return f.message;
  return 0;
}

uint16_t select_message_by_field_name(Vestor& v) {
  // A reference, so the assignment below updates the configuration itself.
  std::string& last = v.config.last_field_name;
  auto name = ask_line(v, "ENTER FIELD NAME FROM ABOVE TO LOG -> ", last, kFieldNameLength);
  // Cancelling returns before the assignment, so the earlier name stays on offer.
  if (!name) return 0;
  // Stored before the lookup, so a misspelt name is offered again for correction.
  last = *name;
  const int16_t message = message_for_field_name(last);
  if (message == 0)
    show_prompt_message(v, "FIELD NAME " + last + " NOT RECOGNIZED, CHECK SPELLING AND TRY AGAIN! ");
  return static_cast<uint16_t>(message);
}
