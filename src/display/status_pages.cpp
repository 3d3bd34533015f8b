/*
 * Paints received test, time, port, storage, dead reckoning and error messages at fixed screen
 * positions. Each handler formats a decoded record, some together with flags held in v.bin.status,
 * and writes it with a fixed width so that a new value covers the old one. Index fields go through
 * bounded table lookups. Storage and error reports go to the prompt lines instead and hold the
 * caller for half a second. The built-in test results replace the whole screen and leave a flag
 * set for the key that ends them.
 */
#include "display/status_pages.h"

#include <cstdio>
#include <iterator>

#include "console/prompt_line.h"
#include "console/screen_output.h"
#include "console/timing.h"
#include "shown/page_text.h"
#include "vestor.h"

namespace {

constexpr const char* kRateTexts[] = {"     0", "   300", "   600", "  1200", "  2400", "  4800",
                                      "  9600", " 19200", " 38400", " 57600", " 76800", "115200"};
constexpr const char* kParityTexts[] = {"N", " O", "E"};
// The position in the table is the data identifier of message 1135, so the order is fixed and
// unnamed identifiers keep a blank entry. ALMANAC stands at 23, the value of kAlmanacIdentifier.
constexpr const char* kStorageNames[] = {
    "STATUS", "POSITION", "UTC/IONO", "FREQUENCY STD CUBIC PARAMETERS", "HOST PORT COMM CONFIG",
    "AUX PORT COMM CONFIG", "MEMORY OPTIONS", "SOLUTION VALIDITY CRITERIA",
    "POWER MANAGEMENT SELECTION", "SELECTED DATUM", "PLATFORM CLASS", "COLD START CONTROL",
    "ELEVATION MASK ANGLE", "SATELLITE CANDIDATE LIST", "ANTENNA SELECTION",
    "USER ENTERED ALTITUDE", "DGPS CONTROL", "HOST PORT PROTOCOL SELECTION",
    "AUXILIARY PORT PROTOCOL SELECTION", "HOST PORT ENABLED MESSAGES",
    "AUXILIARY PORT ENABLED MESSAGES", "USER DATUMS", "FREQUENCY/TEMPERATURE TABLE", "ALMANAC",
    "FREQUENCY STANDARD CALIBRATION", "NAV CONFIGURATION DATA", " ", " ", " ", " "};
constexpr const char* kErrorClasses[] = {"USER MODE EXCEPTION", "EXEC MODE EXCEPTION", "TRAP",
                                         "EXECUTIVE ERROR",     "ESR ERROR",           "USER ERROR"};
constexpr int kAlmanacIdentifier = 23;
constexpr float kStatusMessagePause = 0.5f;

// The table's size is deduced from the array, so the range check follows when entries are added.
// The index is unsigned, which makes one comparison enough.
template <size_t N>
const char* lookup(const char* const (&table)[N], unsigned index, const char* outside) {
  return index < N ? table[index] : outside;
}

void show_sequence(Vestor& v, int16_t sequence) { put_formatted_at(v, 7, 31, "%05d", sequence); }

// The pause comes after the text is written, so the text stands for at least half a second before
// the caller goes on and can write over it.
void show_on_prompt_line(Vestor& v, const char* text, int row) {
  show_line_message(v, row, text);
  delay_seconds(v, kStatusMessagePause);
}

// Builds the nine characters that fit the "%9s" fields of message 1130. Codes are offsets: data
// bits code 1 means 8 and stop bits code 0 means 1, so rate index 6 with parity index 0 gives "
// 9600N81".
void port_text(const Record1130::Port& p, char* out, size_t size) {
  const char* parity = port_parity_text(p.parity_index);
  int data_bits = p.data_bits_code + 7;
  int stop_bits = p.stop_bits_code + 1;
  // Rate index 0 stands for a custom rate, given by its two numbers in place of a table text: 12
  // and 3 give "C 12:3N81", again nine characters.
  if (p.rate_index != 0)
    std::snprintf(out, size, "%6s%1s%1d%1d", port_rate_text(p.rate_index), parity, data_bits,
                  stop_bits);
  else
    std::snprintf(out, size, "C%3d:%1d%1s%1d%1d", p.custom[0], p.custom[1], parity, data_bits,
                  stop_bits);
}

}  // namespace

const char* port_rate_text(uint16_t index) { return lookup(kRateTexts, index, "      "); }
const char* port_parity_text(uint16_t index) { return lookup(kParityTexts, index, " "); }
const char* storage_data_name(uint16_t index) { return lookup(kStorageNames, index, " "); }

// Clears the screen before drawing, so whatever page was shown is gone. The row names in kRows
// must keep the order of the results written beside them: name k stands on row 15 + k.
void show_message_1100(Vestor& v, const Record1100& rec) {
  TextScreen& screen = v.host.screen;
  screen.clear();
  screen.set_text_color(v.config.colours.main_text);
  put_text_at(v, "TALVEX BUILT-IN TEST RESULTS", 11, 25);
  put_text_at(v, "FUNCTIONAL TEST", 13, 17);
  put_text_at(v, "FAILURES", 13, 54);
  constexpr const char* kRows[] = {
      "READ-ONLY MEMORY (ROM)",         "RANDOM ACCESS MEMORY (RAM)",
      "NON-VOLATILE STORAGE (EEPROM)",  "DUAL PORT RAM (DPRAM)",
      "DIGITAL SIGNAL PROCESSOR (DSP)", "REAL-TIME CLOCK (RTC)",
      "SERIAL PORT 1",                  "SERIAL PORT 2"};
  for (int k = 0; k < 8; ++k) put_text_at(v, kRows[k], 15 + k, 17);
  put_text_at(v, "SERIAL PORT 1 RECEIVE COUNT", 24, 17);
  put_text_at(v, "SERIAL PORT 2 RECEIVE COUNT", 25, 17);
  put_text_at(v, "SOFTWARE VERSION", 27, 27);
  for (int k = 0; k < 6; ++k)
    put_formatted_at(v, 15 + k, 56, "%04X", rec.failure_bits[static_cast<size_t>(k)]);
  // The two serial ports, on rows 21 and 22, report decimal counts from fields of their own, while
  // the six tests above them show hexadecimal failure words.
  put_formatted_at(v, 21, 55, "%5u", rec.port1_failures);
  put_formatted_at(v, 22, 55, "%5u", rec.port2_failures);
  put_formatted_at(v, 24, 55, "%5u", rec.port1_received);
  put_formatted_at(v, 25, 55, "%5u", rec.port2_received);
  // The version arrives in hundredths: 123 is shown as 1.23.
  float version = static_cast<float>(rec.software_version) * 0.01f;
  put_formatted_at(v, 27, 44, "%.2f", static_cast<double>(version));
  show_prompt_message(v, "PRESS ANY KEY TO CONTINUE");  // the results wait for a key
  v.pages.test_results_waiting = true;
}

// Shows the time of day from a count of UTC seconds, dropping whole days: 100000 s is one day and
// 13600 s, shown as 03:46:40. Nothing is painted, not even the sequence number, unless status bit
// 0 is set now and was set in the message before.
void show_message_1108(Vestor& v, const Record1108& rec) {
  PageState& p = v.pages;
  uint32_t s = rec.utc_seconds;
  uint32_t days = s / 86400;
  uint32_t r = s - days * 86400;
  uint32_t h = r / 3600;
  r -= h * 3600;
  uint32_t m = r / 60;
  uint32_t sec = r - m * 60;
  if (sec >= 60) ++m, sec -= 60;
  if (m >= 60) ++h, m -= 60;
  if (h >= 24) h -= 24;

  // A message without bit 0 leaves the old time on the screen and clears utc_seen, so the next
  // valid message is again passed over.
  if ((rec.status_bits & 0x0001) == 0) {
    p.utc_seen = false;
    return;
  }
  if (!p.utc_seen) {
    p.utc_seen = true;  // the first valid 1108 shows nothing
    return;
  }
  char text[24];
  // Bit 1 puts an asterisk before the time. The other form starts with two blanks, so both are ten
  // characters long and an earlier asterisk is wiped out.
  std::snprintf(text, sizeof text, (rec.status_bits & 0x0002) ? "* %02u:%02u:%02u" : "  %02u:%02u:%02u",
                h, m, sec);
  show_sequence(v, rec.sequence);
  put_text_at(v, text, 2, 34);
}

// The percentage is padded to three digits, so it keeps its width from 0 to 100. The pause holds
// the caller for half a second after each one.
void show_message_1117(Vestor& v, const Record1117& rec) {
  put_formatted_at(v, 12, 33, "%3d%%", rec.percent);
  delay_seconds(v, kStatusMessagePause);
}

// Both port texts are complete before anything is painted, the first port on row 10 and the second
// on row 11.
void show_message_1130(Vestor& v, const Record1130& rec) {
  char port1[24], port2[24];
  port_text(rec.ports[0], port1, sizeof port1);
  port_text(rec.ports[1], port2, sizeof port2);
  show_sequence(v, rec.sequence);
  put_formatted_at(v, 10, 35, "%9s", port1);
  put_formatted_at(v, 11, 35, "%9s", port2);
}

// Takes no record: the identifier and satellite come from v.bin.status, which must already hold
// this message's values.
void show_message_1135(Vestor& v) {
  const StatusFlags& f = v.bin.status;
  char text[96];
  // The satellite number is added just for the almanac, whose data is kept per satellite; the
  // other kinds are shown by identifier and name.
  if (f.data_identifier == kAlmanacIdentifier)
    std::snprintf(text, sizeof text, "MSG 1135: DATA ID: %d  TYPE: %s  PRN: %d", f.data_identifier,
                  storage_data_name(f.data_identifier), f.satellite);
  else
    std::snprintf(text, sizeof text, "MSG 1135: DATA ID: %d  TYPE: %s", f.data_identifier,
                  storage_data_name(f.data_identifier));
  show_on_prompt_line(v, text, kPromptRow);
}

void show_message_1136(Vestor& v, const Record1136& rec) {
  char text[96];
  // Without the storage chip the four status words are left out and the absence is reported alone.
  if (v.bin.status.storage_absent)
    std::snprintf(text, sizeof text, "MSG 1136: EEPROM NOT PRESENT");
  else
    std::snprintf(text, sizeof text, "MSG 1136: ALM FAIL:%08lX FAIL:%08lX ALM STATUS:%08lX STATUS:%08lX",
                  static_cast<unsigned long>(rec.almanac_failures),
                  static_cast<unsigned long>(rec.failures),
                  static_cast<unsigned long>(rec.almanac_status),
                  static_cast<unsigned long>(rec.status));
  show_on_prompt_line(v, text, kPromptRow);
}

// R and T have fixed places in a blank text, so a flag that goes off is painted over with a space.
// The two measurements arrive in hundredths: 250 is shown as 02.50.
void show_message_1170(Vestor& v, const Record1170& rec) {
  const StatusFlags& f = v.bin.status;
  show_sequence(v, rec.sequence);
  char flags[3] = "  ";
  if (f.dr_r) flags[0] = 'R';
  if (f.dr_t) flags[1] = 'T';
  put_formatted_at(v, 18, 36, "%3s", flags);
  put_formatted_at(v, 19, 37, "%05.02f", rec.heading_rate * 0.01);
  put_formatted_at(v, 20, 37, "%05.02f", rec.steering * 0.01);
}

void show_message_1171(Vestor& v, const Record1171& rec) {
  show_sequence(v, rec.sequence);
  put_formatted_at(v, 18, 37, "%2s", v.bin.status.dr_b ? "B" : " ");
  put_formatted_at(v, 18, 51, "%06.02f", rec.speed * 0.01);
  // The travel is scaled by a factor from the kept dr_config record, not from this message, so the
  // figure depends on what that record holds now. A factor of 50 (0.50) and a travel of 300 show
  // 150.00.
  float scale = static_cast<float>(v.bin.records.dr_config[1]) * 0.01f;
  float travel = scale * static_cast<float>(rec.travel);
  put_formatted_at(v, 19, 51, "%06.02f", static_cast<double>(travel));
}

// Written to kSecondPromptRow, while the storage reports of 1135 and 1136 use kPromptRow. The
// class index is checked before it reaches the table.
void show_message_1190(Vestor& v, const Record1190& rec) {
  char text[112];
  if (rec.class_index < std::size(kErrorClasses))
    std::snprintf(text, sizeof text, "MSG 1190: CLASS: %s NUMBER: %d CENV: %02X PC: %04X",
                  kErrorClasses[rec.class_index], rec.error_number, rec.cenv, rec.pc);
  else  // a class the table does not name is shown by its number
    std::snprintf(text, sizeof text, "MSG 1190: CLASS: %u NUMBER: %d CENV: %02X PC: %04X",
                  rec.class_index, rec.error_number, rec.cenv, rec.pc);
  show_on_prompt_line(v, text, kSecondPromptRow);
}
