// The receiver's proprietary reports: the built-in test results (PTQXBIT), the port settings
// (PTQXCOM), the differential status (PTQXDGP) and the error report (PTQXERR).
#include <array>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "console/keyboard_input.h"
#include "console/prompt_line.h"
#include "console/repaint_request.h"
#include "console/screen_output.h"
#include "console/text_format.h"
#include "nmea/nmea_handlers.h"
#include "shown/page_text.h"
#include "vestor.h"

namespace {

struct TextAt {
  int row;
  int col;
  const char* text;
};

// handle_bit writes its values on these same rows by number, so a label moved here needs its
// value's row changed there too.
constexpr auto kBitLabels = std::to_array<TextAt>({
    {11, 25, "TALVEX BUILT-IN TEST RESULTS"},
    {13, 17, "FUNCTIONAL TEST"},
    {13, 54, "FAILURES"},
    {15, 17, "READ-ONLY MEMORY (ROM)"},
    {16, 17, "RANDOM ACCESS MEMORY (RAM)"},
    {17, 17, "NON-VOLATILE STORAGE (EEPROM)"},
    {18, 17, "DUAL PORT RAM (DPRAM)"},
    {19, 17, "DIGITAL SIGNAL PROCESSOR (DSP)"},
    {20, 17, "REAL-TIME CLOCK (RTC)"},
    {21, 17, "SERIAL PORT 1"},
    {22, 17, "SERIAL PORT 2"},
    {24, 17, "SERIAL PORT 1 RECEIVE COUNT"},
    {25, 17, "SERIAL PORT 2 RECEIVE COUNT"},
    {27, 27, "SOFTWARE VERSION"},
});

// Indexed by the class number in field 1 of the error report, so the order is part of the meaning.
constexpr std::array<const char*, 6> kErrorClasses{
    "USER MODE EXCEPTION", "EXEC MODE EXCEPTION", "TRAP", "EXECUTIVE ERROR", "ESR ERROR",
    "USER ERROR"};

// Fields read as up to four hexadecimal digits.
unsigned hex4(const char* field) { return nmea_hex(field, 4); }

}  // namespace

void put_alert_at(Vestor& v, const char* text, int row, int col) {
  // Afterwards the colour is main data whatever it was before, so a caller painting in another
  // colour has to set it again.
  v.host.screen.set_text_color(v.config.colours.menu_description);
  put_text_at(v, text, row, col);
  v.host.screen.set_text_color(v.config.colours.main_data);
}

void handle_bit(Vestor& v, const NmeaFields& f) {
  TextScreen& screen = v.host.screen;
  screen.clear();
  screen.set_text_color(v.config.colours.main_text);
  for (const TextAt& t : kBitLabels) put_text_at(v, t.text, t.row, t.col);
  screen.set_text_color(v.config.colours.main_data);
  // Field 1 + i belongs to row 15 + i: field 3, for example, lands on row 17 beside the EEPROM
  // label.
  for (int i = 0; i < 6; ++i) put_formatted_at(v, 15 + i, 56, "%04X", hex4(f[1 + i]));
  // Fields 7 to 10 go to these rows; row 23 is left blank between the port tests and the receive
  // counts, so the rows cannot simply be counted up.
  const int count_rows[] = {21, 22, 24, 25};
  for (int i = 0; i < 4; ++i)
    put_formatted_at(v, count_rows[i], 55, "%5u", static_cast<unsigned>(nmea_int(f.view(7 + i))));
  put_formatted_at(v, 27, 44, "%.2f", nmea_real(f.view(11)));
  // The results stay up until read_key returns. The clear then wipes the whole screen, so the menu
  // and labels have to be asked for again.
  read_key(v, false);
  screen.clear();
  ask_for_repaint(v, Repaint::MenuAndLabels);
  v.bin.bit_wait = false;
}

void handle_com(Vestor& v, const NmeaFields& f) {
  const char* parity_field = f[3];
  char parity = parity_field[0] != '\0'
                    ? static_cast<char>(std::toupper(static_cast<unsigned char>(parity_field[0])))
                    : ' ';
  char text[48];
  // Field 5 is printed before field 4: 9600, n, 1 and 8 in fields 2 to 5 give "9600N81".
  format_field(text, sizeof text, "%04li%1c%1li%1li", nmea_int(f.view(2)), parity,
               nmea_int(f.view(5)), nmea_int(f.view(4)));
  if (f[1][0] == 'A')
    put_text_at(v, text, 24, 66);
  else
    put_alert_at(v, text, 24, 66);
}

void handle_dgp(Vestor& v, const NmeaFields& f) {
  unsigned status = hex4(f[1]);
  // The word holds two numbers, the top three bits and the low thirteen: 4523 hex gives 2 and
  // 1315. Four hexadecimal digits at most keep the first to one digit and the second to four.
  unsigned word = hex4(f[3]);
  put_formatted_at(v, 23, 66, "%1u", word >> 13);
  put_formatted_at(v, 23, 76, "%4u", word & 0x1FFFu);
  put_formatted_at(v, 24, 78, " %1ld", nmea_int(f.view(4)));
  put_formatted_at(v, 25, 71, "%04X-%04X", status, nmea_hex(f.view(12), 3));
  put_formatted_at(v, 22, 2, "%4.1f", nmea_real(f.view(5)) * 0.001);
  put_formatted_at(v, 23, 2, "%4.1f", nmea_real(f.view(6)) * 0.001);
  for (int j = 0; j < 5; ++j) {
    unsigned bits = hex4(f[7 + j]);
    char digits[10];
    // Bits 6 to 14 are written lowest first: 0240 hex has bits 6 and 9 set and gives "100100000".
    for (int b = 0; b < 9; ++b) digits[b] = static_cast<char>('0' + ((bits >> (6 + b)) & 1u));
    digits[9] = '\0';
    put_text_at(v, digits, 28 + j, 70);
  }
  // Bit 0 clear means DGPS is shown; when it is set, five blanks erase the text of an earlier
  // report.
  put_text_at(v, (status & 1u) == 0 ? " DGPS" : "     ", 4, 7);
  put_formatted_at(v, 22, 68, "%4ld", nmea_int(f.view(2)));
}

void handle_err(Vestor& v, const NmeaFields& f) {
  long error_class = nmea_int(f.view(1));
  // A class outside the table gets an empty name, and the number and address are still reported.
  const char* name = error_class >= 0 && error_class < long{kErrorClasses.size()}
                         ? kErrorClasses[static_cast<size_t>(error_class)]
                         : "";
  char text[kNmeaLineLength + 1];  // the report fits row 42; a longer address is cut
  std::snprintf(text, sizeof text, "ERR MSG: CLASS: %s NUMBER: %ld ADDRESS: %s", name,
                nmea_int(f.view(2)), f[3]);
  show_line_message(v, kSecondPromptRow, text);
}
