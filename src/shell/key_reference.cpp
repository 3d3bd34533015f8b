/*
 * Builds the manual's key list from the dispatcher's own key map, so a key is listed only when it
 * has a row there. key_row_name names a row from its scan code and modifiers, and that name links
 * the sources: it finds the explanation in kKeyHelp and, for function keys, the line of the menu
 * page. key_reference collects keys that do something, ignored_key_names those that do nothing,
 * and key_reference_roff sets both as manual page sections. The names must therefore be spelled
 * alike in the key map's naming and in the help table.
 */
#include "shell/key_reference.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "host/key_map.h"
#include "shell/menu_pages.h"

namespace {

// The views point at string literals, so they stay valid for the whole run. An entry with empty
// `what` moves its key to the ignored list even though its row has an action.
struct KeyHelp {
  std::string_view name;
  std::string_view what;  // empty: the key does nothing
};

// What each key does, by the name `key_row_name` gives its row. A row split later by its
// modifiers finds the text of its plain key name.
constexpr auto kKeyHelp = std::to_array<KeyHelp>({
    {"-", "Slower playback: doubles the pause after each message."},
    {"=", "Faster playback: halves the pause after each message."},
    {"Q", "Quits VESTOR. During a playback it ends the playback instead."},
    {"W",
     "TALVEX binary only. Alt+W switches the receiver watchdog on, asking its timeout in "
     "seconds, or off again: once the receiver has navigated, then lost navigation with no "
     "channel tracking for that long, the watchdog restarts it. W without Alt does nothing."},
    {"Alt+R", "Reset receiver dialog with its EEPROM question; the receiver then restarts."},
    {"R", "Plays back a capture file: asks its name, then feeds its bytes to the decoders."},
    {"Alt+T", "Asks the terminal data type, ASCII or binary; nothing else changes."},
    {"T",
     "Raw byte view on or off: received bytes are shown as they come, in hexadecimal in the "
     "binary protocols and as characters in NMEA, and nothing is decoded."},
    {"C", "Repaints the screen."},
    {"Alt+I", "Interrupt settings dialog of the GPS and RTCM ports."},
    {"I", ""},
    {"P", "Pause on or off: keys still work, but no byte is taken from the port or the file."},
    {"Ctrl+Alt+S", "Uploads a flash image file to the receiver."},
    {"Ctrl+S", "Sends TALVEX message 1380."},
    {"Alt+S",
     "Sends a file to the receiver byte by byte: asks its name; Esc stops the transfer."},
    {"S", "Step mode on or off: pauses after every frame or sentence."},
    {"D",
     "Delta view on or off: positions are shown as east, north and up offsets from the "
     "reference position."},
    {"Alt+F", "Frequency-standard dialog (TALVEX binary)."},
    {"F", "Solution filter thresholds dialog."},
    {"Ctrl+Alt+G", "Sends the receiver initialisation script \"QV02.INI\" (TALVEX binary); the "
                   "program then runs TALVEX NMEA at 4800 baud."},
    {"G", ""},
    {"X",
     "Extraction on or off: asks a file name and writes the decoded quantities to it, one "
     "tab-separated line per message; SVD (with -D) collects the ephemeris, almanac and UTC "
     "parameters of message 1102 and writes them as a report when the extraction ends; the "
     "answer RINEX at the message-id prompt (with -D) asks nothing more and writes \"RINEX.OBS\" "
     "(the measurements of 1102) and, when the extraction closes, \"RINEX.NAV\" (the "
     "ephemerides of its navigation words), RINEX 3.04 GPS files; without -D it is refused."},
    {"N", "Shows the menu or, in its place, the message counter table."},
    {"M", "Next menu page; after page 4 comes page 1."},
    {",", "During a playback: steps back one frame or sentence."},
    {".", "Runs to the end of the next frame or sentence and pauses there (step mode)."},
    {"Space", "Pause on or off, and step mode off."},
    // Menu page 1.
    {"F1", "Time initialisation dialog; the answers are kept in \"vestor.cfg\"."},
    {"F2", "Position and velocity initialisation dialog."},
    {"F3", "Altitude input dialog."},
    {"F4",
     "Datum definition: a user datum's number, ellipsoid and offsets from WGS-84, sent to the "
     "receiver (TALVEX binary)."},
    {"F5", "Time mark initialisation: accepted in TALVEX binary only; nothing is sent."},
    {"F6", "Factory test reset (TALVEX protocols)."},
    {"F7", "Dead reckoning initialisation dialog (TALVEX binary)."},
    {"F8", "Built-in test command."},
    {"F9", "Reserved: always answers COMMAND NOT SUPPORTED WITH CURRENT MESSAGE PROTOCOL."},
    {"F10", "Reserved: always answers COMMAND NOT SUPPORTED WITH CURRENT MESSAGE PROTOCOL."},
    {"F11", "Reset receiver dialog; the receiver then restarts."},
    {"F12", "Clears the message counters and the elapsed time and shows the counter table."},
    // Menu page 2.
    {"Shift+F1", "The receiver's own I/O port settings (TALVEX binary and KORVANE)."},
    {"Shift+F2", "Switches the receiver's message protocol (TALVEX protocols)."},
    {"Shift+F3", "Message log control: starts or stops a message (TALVEX binary and NMEA)."},
    {"Shift+F4", "Message query: asks the receiver for one message once."},
    {"Shift+F5", "Sends an NMEA sentence typed in (NMEA protocols)."},
    {"Shift+F6", "Sends the default NMEA log requests (NMEA protocols)."},
    {"Shift+F7", "Sends a file, as Alt+S does (TALVEX binary)."},
    {"Shift+F8", "Stores the receiver's almanac in \"ALMANAC.GPS\" (binary protocols)."},
    {"Shift+F9", "Pseudo-range output dialog (binary protocols)."},
    {"Shift+F10", "Requests the ephemeris (KORVANE binary)."},
    {"Shift+F11", "Requests the ionosphere and UTC parameters (KORVANE binary)."},
    {"Shift+F12", "Loads an almanac file into the receiver (binary protocols)."},
    // Menu page 3.
    {"Ctrl+F1", "Navigation validity criteria."},
    {"Ctrl+F2", "Platform type."},
    {"Ctrl+F3", "Navigation configuration."},
    {"Ctrl+F5", "Cold start: asks its values, then restarts the receiver cold."},
    {"Ctrl+F6",
     "Datum selection: in the KORVANE protocols a datum of the table, on which positions are "
     "then shown and which vestor.cfg keeps; in TALVEX binary the receiver's datum number."},
    {"Ctrl+F8", "Antenna elevation mask (binary protocols)."},
    {"Ctrl+F9", "Satellite selection."},
    {"Ctrl+F10", "DGPS control: the use of differential corrections and their length."},
    {"Ctrl+F11", "Power management."},
    // Menu page 4.
    {"Alt+F1",
     "Lab I/O ports: COM numbers and line settings of the GPS and RTCM ports, kept in "
     "\"vestor.ini\"."},
    {"Alt+F2",
     "Next message protocol: KORVANE binary, KORVANE NMEA, TALVEX binary, TALVEX NMEA; kept "
     "in \"vestor.cfg\"."},
    {"Alt+F3", "Reference position dialog: the point the delta view and the offsets use."},
    {"Alt+F4", "Next main background colour (kept in \"vestor.cfg\", as are the five below)."},
    {"Alt+F5", "Next main text colour."},
    {"Alt+F6", "Next main data colour."},
    {"Alt+F7", "Next menu background colour."},
    {"Alt+F8", "Next menu key colour."},
    {"Alt+F9", "Next menu description colour."},
});

// The index plus one is the menu page, so the order must follow that of menu_pages: "Shift+" at
// index 1 is page 2.
constexpr std::array<std::string_view, 4> kBankPrefix{"", "Shift+", "Ctrl+", "Alt+"};

// The menu page (1-4) of a function key's name, 0 for the other keys.
int menu_page_of(std::string_view name) {
  // Runs backwards because the empty prefix at index 0 matches every name and must be tried last.
  // "Ctrl+F3" fails "Alt+", matches "Ctrl+" at index 2, leaves "F3" and gives page 3.
  for (size_t bank = kBankPrefix.size(); bank-- > 0;) {
    std::string_view p = kBankPrefix[bank];
    if (name.substr(0, p.size()) != p) continue;
    std::string_view rest = name.substr(p.size());
    // The digit tells a function key from the letter F: "F" and "Alt+F" leave only "F" and give 0.
    if (rest.size() >= 2 && rest[0] == 'F' && rest[1] >= '1' && rest[1] <= '9')
      return static_cast<int>(bank) + 1;
    return 0;
  }
  return 0;
}

// The menu line of a function key: the page's key column is " F1  ", " sF1  ", " cF1  ",
// " aF1  ".
std::string menu_text_of(std::string_view name) {
  // Reduces the menu's key column and the key's name to the same short form and compares those.
  // For "Shift+F1" the number is "F1", and the column " sF1  " becomes "sF1" and then "F1". The
  // comparison is of whole strings, so "F1" does not find the line of "F10".
  int page = menu_page_of(name);
  if (page == 0) return "";
  // The search is case-sensitive, so the small f in "Shift+" is not taken for the start of the
  // number.
  std::string_view number = name.substr(name.find('F'));
  for (const MenuEntry& e : menu_pages()[static_cast<size_t>(page - 1)].entries) {
    std::string_view key = e.key;
    // A blank key column makes find_first_not_of give npos; min holds the cut to the view's
    // length, beyond which remove_prefix is undefined.
    key.remove_prefix(std::min(key.find_first_not_of(' '), key.size()));
    key = key.substr(0, key.find(' '));
    // Pages after the first carry a letter for the modifier before the F; page 1 has none to
    // remove.
    if (page > 1 && !key.empty()) key.remove_prefix(1);
    if (key != number) continue;
    std::string text = e.text;
    // For a text of blanks alone find_last_not_of gives npos, and npos + 1 is 0, so the whole text
    // is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  return "";
}

bool ignored_row(const KeyCommand& row) { return row.action == nullptr; }

// Matches the exact name; the pointer is into the static table, and nullptr means the name has no
// entry of its own.
const KeyHelp* find_help(std::string_view name) {
  for (const KeyHelp& h : kKeyHelp)
    if (h.name == name) return &h;
  return nullptr;
}

// "Ctrl+Alt+S" gives "S". Function keys keep their full name, because "Shift+F1" is a different
// command from "F1" and must not borrow its text. A one-character name is returned whole, so a key
// that is itself '+' is not cut to nothing.
std::string_view plain_key(std::string_view name) {
  if (menu_page_of(name) != 0 || name.size() < 2) return name;
  size_t plus = name.rfind('+');
  return plus == std::string_view::npos ? name : name.substr(plus + 1);
}

// Text as roff reads it: backslashes doubled, a line never starting a request.
std::string roff(std::string_view text) {
  // Goes through the input one character at a time, so the backslashes it adds are not escaped
  // again: "WGS-84" becomes "WGS\-84". Pass it plain text only; the callers add their font changes
  // outside the call, or those would be printed as text.
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  return out;
}

// Writes the keys whose menu page is `page`, in the order given; 0 stands for letter and
// punctuation keys. As menu_page_of gives a name one page, calls with different pages do not
// repeat a key.
void append_keys(std::string& out, const std::vector<KeyReference>& keys, int page) {
  for (const KeyReference& k : keys) {
    if (menu_page_of(k.name) != page) continue;
    // .TP takes the next line as the tag and what follows as its indented text. The tag starts
    // with a font change, so the key "." does not begin a line with a bare period, which roff
    // would read as a request.
    out += ".TP\n\\fB" + roff(k.name) + "\\fR";
    if (!k.menu_text.empty()) out += "  " + roff(k.menu_text);
    // The zero-width \& does the same for the explanation, whatever character it starts with.
    out += "\n\\&" + roff(k.what);
    out += "\n";
  }
}

}  // namespace

// Function key names come from scan_code_name with their modifier already in them, as in
// "Shift+F1", so they are returned before `held` could add a second one. For the other keys `held`
// gives the prefix: S with CtrlAlt becomes "Ctrl+Alt+S". Rows that differ only between Alt and
// AltOnly, or among Any, NoAlt and Neither, share one name.
std::string key_row_name(const KeyCommand& row) {
  std::string name = scan_code_name(row.scan);
  if (menu_page_of(name) != 0) return name;
  switch (row.held) {
    case Held::Alt:
    case Held::AltOnly: return "Alt+" + name;
    case Held::CtrlAlt: return "Ctrl+Alt+" + name;
    case Held::CtrlOnly: return "Ctrl+" + name;
    case Held::Any:
    case Held::NoAlt:
    case Held::Neither: break;
  }
  return name;
}

// Keeps the order of the key map. A key with an action also needs text in kKeyHelp, under its own
// or its plain name, to appear in the result.
std::vector<KeyReference> key_reference() {
  std::vector<KeyReference> keys;
  for (const KeyCommand& row : key_map()) {
    if (ignored_row(row)) continue;
    KeyReference k;
    k.name = key_row_name(row);
    k.menu_text = menu_text_of(k.name);
    const KeyHelp* help = find_help(k.name);
    // The full name goes first so that "Alt+S" gets its own text; a name without an entry, such as
    // "Alt+X", falls back to that of "X".
    if (help == nullptr) help = find_help(plain_key(k.name));
    if (help != nullptr) k.what = help->what;
    if (k.what.empty()) continue;  // does nothing: listed with the ignored keys
    keys.push_back(std::move(k));
  }
  return keys;
}

// Gathers rows without an action and rows whose entry has an empty text, such as "I". Several rows
// can share a name, so each is added once, at the place of its first row.
std::vector<std::string> ignored_key_names() {
  std::vector<std::string> names;
  for (const KeyCommand& row : key_map()) {
    std::string name = key_row_name(row);
    bool silent = ignored_row(row);
    if (!silent) {
      // Looks up the exact name without the fallback to the plain key, so the empty text of "I"
      // does not silence "Alt+I".
      const KeyHelp* help = find_help(name);
      silent = help != nullptr && help->what.empty();
    }
    if (silent && std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(name);
  }
  return names;
}

std::string key_reference_roff() {
  std::vector<KeyReference> keys = key_reference();
  std::string out;
  out += ".SS Letter and punctuation keys\n";
  out += "Letter keys work in either case; a key shown with Alt or Ctrl is a command of its own.\n";
  append_keys(out, keys, 0);
  // Counts from 1 to agree with menu_page_of, hence the page - 1 for the index; page 0 has been
  // written above.
  for (size_t page = 1; page <= menu_pages().size(); ++page) {
    std::string title = menu_pages()[page - 1].title;
    // The title is stripped of its outer blanks before it goes between the quotes of the heading.
    title.erase(0, title.find_first_not_of(' '));
    title.erase(title.find_last_not_of(' ') + 1);
    out += ".SS \"Menu page " + std::to_string(page) + ": " + roff(title) + "\"\n";
    append_keys(out, keys, static_cast<int>(page));
  }
  out += ".SS Keys without a command\n";
  out += "These keys are ignored without a message:\n";
  // The names are joined into one sentence, with a comma after each but the last, which takes the
  // full stop.
  std::vector<std::string> ignored = ignored_key_names();
  for (size_t i = 0; i < ignored.size(); ++i)
    out += "\\fB" + roff(ignored[i]) + "\\fR" + (i + 1 < ignored.size() ? ",\n" : ".\n");
  out += "Any other key shows \\fBUNIDENTIFIED COMMAND!\\fR with its scan code and rings the "
         "bell twice.\n";
  return out;
}
