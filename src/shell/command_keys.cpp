/*
 * Looks a key up by scan code and held Ctrl or Alt in one constant table and runs the function its
 * row points to. dispatch_key takes the first matching row from find_key_command; a row with a
 * null action is swallowed silently, while a key without a row gets a message. The handlers share
 * one signature: short ones change v.shell directly, longer work goes to the dialogs and commands
 * they call. Protocol limits are checked behind the table, so a key is found whatever protocol is
 * selected. Row order matters where two rows can match one key.
 */
#include "shell/command_keys.h"

#include <array>
#include <cstdio>

#include "config/settings_files.h"
#include "console/prompt_line.h"
#include "console/protocol_check.h"
#include "console/screen_output.h"
#include "console/timing.h"
#include "control/flash_upload.h"
#include "counters/counter_table.h"
#include "files/almanac_transfer.h"
#include "files/datum_commands.h"
#include "files/frequency_standard.h"
#include "files/send_file.h"
#include "host/key_map.h"
#include "shell/colour_keys.h"
#include "shell/menu_pages.h"
#include "shell/playback_commands.h"
#include "shell/protocol_select.h"
#include "shell/receiver_dialogs.h"
#include "shell/receiver_init_script.h"
#include "shell/screen_layout.h"
#include "shell/settings_dialogs.h"
#include "shell/watchdog.h"
#include "shell/xtract.h"
#include "vestor.h"

namespace {

// --- The commands carried out here ---

void slower(Vestor& v, const KeyEvent&) { v.shell.inter_message_delay *= 2.0f; }
void faster(Vestor& v, const KeyEvent&) { v.shell.inter_message_delay *= 0.5f; }

// During playback the key ends only the playback and returns; a further press, with playback over,
// sets the quit flag.
void quit(Vestor& v, const KeyEvent&) {
  if (v.shell.playback) {
    end_playback(v);
    return;
  }
  v.shell.quit = true;
}

void watchdog_key(Vestor& v, const KeyEvent& key) {
  // Checked before Alt is looked at, because the table maps this key with Held::Any; in the right
  // protocol a press without Alt does nothing.
  if (!require_protocol(v, TalvexBinary)) return;
  if ((key.shift_flags & kShiftAlt) != 0) toggle_watchdog(v);
}

void terminal_data_type(Vestor& v, const KeyEvent&) {
  clear_prompt_line(v);
  int accepted = 0;
  enter_char(v, "MODIFY TERMINAL DATA TYPE? (A)SCII / (B)INARY -> ", 'B', accepted);
  clear_prompt_line(v);
}

void raw_byte_view(Vestor& v, const KeyEvent&) {
  v.shell.raw_byte_view = !v.shell.raw_byte_view;
  repaint_screen(v);
}

void repaint(Vestor& v, const KeyEvent&) { repaint_screen(v); }
void pause(Vestor& v, const KeyEvent&) { v.shell.pause = !v.shell.pause; }
void step_mode(Vestor& v, const KeyEvent&) { v.shell.step_mode = !v.shell.step_mode; }
void delta_view(Vestor& v, const KeyEvent&) { v.shell.delta_view = !v.shell.delta_view; }

void pause_and_run(Vestor& v, const KeyEvent&) {
  v.shell.pause = !v.shell.pause;
  // Cleared whichever way pause flips, so this key also leaves step mode, which the plain pause
  // key does not touch.
  v.shell.step_mode = false;
}

void menu_or_counters(Vestor& v, const KeyEvent&) {
  // The flag is flipped first and the branches read its new value: off gives the counter table, on
  // gives the menu, or the playback bar while a file plays.
  v.shell.menu_shown = !v.shell.menu_shown;
  if (!v.shell.menu_shown) {
    clear_menu_area(v);
    show_counter_table(v);
  } else if (v.shell.playback) {
    show_playback_bar(v);
  } else {
    show_menu_page(v, v.shell.menu_page);
  }
}

void next_menu_page(Vestor& v, const KeyEvent&) {
  // The number advances during playback too, although the bar is then drawn instead of the page.
  ++v.shell.menu_page;
  if (v.shell.playback)
    show_playback_bar(v);
  else
    show_menu_page(v, v.shell.menu_page);
}

void talvex_binary_only(Vestor& v, const KeyEvent&) { require_protocol(v, TalvexBinary); }
// Protocols are passed as bits, and 0 has none set, so no protocol matches. The result is dropped
// because no command follows the check.
void never_supported(Vestor& v, const KeyEvent&) { require_protocol(v, 0); }

void reset_counters(Vestor& v, const KeyEvent&) {
  v.shell.run_start_time = wall_clock_seconds(v);
  clear_message_counters(v);
  clear_menu_area(v);
  // Keeps the flag in step with the counter table drawn next; otherwise the next press of the menu
  // key would hide a menu that is not there.
  v.shell.menu_shown = false;
  show_counter_table(v);
}

void next_protocol(Vestor& v, const KeyEvent&) { select_next_protocol(v); }

// The colour is a template argument so that the table can hold a plain function per colour, with
// no extra field in the row.
template <ColourSetting which>
void colour_key(Vestor& v, const KeyEvent&) {
  step_colour(v, which);
}

void playback(Vestor& v, const KeyEvent&) { start_playback(v); }
void step_back(Vestor& v, const KeyEvent&) { step_back_frame(v); }
void step_forward(Vestor& v, const KeyEvent&) { run_to_next_frame(v); }
void xtract(Vestor& v, const KeyEvent&) { xtract_command(v); }

void nothing(Vestor&, const KeyEvent&) {}

void lab_ports(Vestor& v, const KeyEvent&) { lab_ports_dialog(v); }
void irq_settings(Vestor& v, const KeyEvent&) { irq_dialog(v); }
void reference_position(Vestor& v, const KeyEvent&) { reference_position_dialog(v); }
void solution_filter(Vestor& v, const KeyEvent&) { solution_filter_dialog(v); }
void init_script(Vestor& v, const KeyEvent&) { receiver_init_script(v); }

void datum_define(Vestor& v, const KeyEvent&) {
  if (!require_protocol(v, TalvexBinary)) return;
  datum_define_dialog(v);
}

// A datum set in a KORVANE protocol redraws the data screen, with the datum's name kept on the
// prompt line, and is kept in "vestor.cfg".
void datum_select(Vestor& v, const KeyEvent&) {
  // A false result leaves the screen, the prompt line and the settings file alone.
  if (!datum_select_dialog(v)) return;
  repaint_screen(v);
  // Follows the repaint, so that redrawing the screen cannot take the name away again.
  show_datum_name(v, v.config.datum);
  save_main_settings(v);
}

void send_file_key(Vestor& v, const KeyEvent&) { send_file_command(v); }
// Runs the same command as send_file_key, but only under TalvexBinary; the Alt+letter row reaches
// the command without this check.
void talvex_send_file_key(Vestor& v, const KeyEvent&) {
  if (require_protocol(v, TalvexBinary)) send_file_command(v);
}
void flash_upload_key(Vestor& v, const KeyEvent&) { flash_upload(v); }
void frequency_standard_key(Vestor& v, const KeyEvent&) {
  if (require_protocol(v, TalvexBinary)) frequency_standard_dialog(v);
}
// The two modes are joined as bits, so either one passes the check in the almanac handlers.
constexpr int kBinaryProtocols = KorvaneBinary | TalvexBinary;
void store_almanac_key(Vestor& v, const KeyEvent&) {
  if (require_protocol(v, kBinaryProtocols)) store_almanac_command(v);
}
void load_almanac_key(Vestor& v, const KeyEvent&) {
  if (require_protocol(v, kBinaryProtocols)) load_almanac_command(v);
}

// --- The key map ---

template <ReceiverDialog dialog>
void dialog_key(Vestor& v, const KeyEvent&) {
  run_receiver_dialog(v, dialog);
}

// --- The key map ---

// Scan codes of the function keys, plain and with Shift, Ctrl or Alt.
constexpr uint8_t F(int n) { return function_key_scan(n, 0); }
// The modifier is already part of these scan codes, which is why the function-key rows use
// Held::Any.
constexpr uint8_t SF(int n) { return function_key_scan(n, kShiftLeft); }
constexpr uint8_t CF(int n) { return function_key_scan(n, kShiftCtrl); }
constexpr uint8_t AF(int n) { return function_key_scan(n, kShiftAlt); }

constexpr KeyCommand done(uint8_t scan, Held held, KeyAction action) {
  return {scan, held, action};
}
// Builds a row whose action is dialog_key for that dialog, chosen at compile time; the handler
// passes the dialog on to run_receiver_dialog.
template <ReceiverDialog dialog>
constexpr KeyCommand receiver(uint8_t scan, Held held) {
  return {scan, held, dialog_key<dialog>};
}
// The null action marks a known key that does nothing, so dispatch_key does not report it as
// unidentified.
constexpr KeyCommand ignored(uint8_t scan) { return {scan, Held::Any, nullptr}; }

using enum ReceiverDialog;

// Every key the program knows. The receiver rows run the dialog's branch for the selected protocol (shell/receiver_dialogs.h).
constexpr auto kKeyMap = std::to_array<KeyCommand>({
    // Letters and punctuation.
    done(0x0C, Held::Any, slower),
    done(0x0D, Held::Any, faster),
    done(0x10, Held::Any, quit),
    done(0x11, Held::Any, watchdog_key),
    receiver<ResetReceiverEeprom>(0x13, Held::Alt),
    done(0x13, Held::NoAlt, playback),
    done(0x14, Held::Alt, terminal_data_type),
    done(0x14, Held::NoAlt, raw_byte_view),
    done(0x2E, Held::Any, repaint),
    done(0x17, Held::Alt, irq_settings),
    done(0x17, Held::NoAlt, nothing),
    done(0x19, Held::Any, pause),
    done(0x1F, Held::CtrlAlt, flash_upload_key),
    receiver<Message1380>(0x1F, Held::CtrlOnly),
    done(0x1F, Held::AltOnly, send_file_key),
    done(0x1F, Held::Neither, step_mode),
    done(0x20, Held::Any, delta_view),
    done(0x21, Held::Alt, frequency_standard_key),
    done(0x21, Held::NoAlt, solution_filter),
    done(0x22, Held::CtrlAlt, init_script),
    done(0x22, Held::Any, nothing),
    done(0x2D, Held::Any, xtract),
    done(0x31, Held::Any, menu_or_counters),
    done(0x32, Held::Any, next_menu_page),
    done(0x33, Held::Any, step_back),
    done(0x34, Held::Any, step_forward),
    done(0x39, Held::Any, pause_and_run),
    // Function keys: menu page 1.
    receiver<TimeInit>(F(1), Held::Any),
    receiver<PositionInit>(F(2), Held::Any),
    receiver<AltitudeInput>(F(3), Held::Any),
    done(F(4), Held::Any, datum_define),
    done(F(5), Held::Any, talvex_binary_only),
    receiver<FactoryTestReset>(F(6), Held::Any),
    receiver<DeadReckoning>(F(7), Held::Any),
    receiver<BuiltInTest>(F(8), Held::Any),
    done(F(9), Held::Any, never_supported),
    done(F(10), Held::Any, never_supported),
    receiver<ResetReceiver>(F(11), Held::Any),
    done(F(12), Held::Any, reset_counters),
    // Shift+function keys: menu page 2.
    receiver<GpsPorts>(SF(1), Held::Any),
    receiver<ProtocolSwitch>(SF(2), Held::Any),
    receiver<LogControl>(SF(3), Held::Any),
    receiver<Query>(SF(4), Held::Any),
    receiver<NmeaFreeSentence>(SF(5), Held::Any),
    receiver<NmeaDefaultLogs>(SF(6), Held::Any),
    done(SF(7), Held::Any, talvex_send_file_key),
    done(SF(8), Held::Any, store_almanac_key),
    receiver<PseudoRanges>(SF(9), Held::Any),
    receiver<EphemerisRequest>(SF(10), Held::Any),
    receiver<IonoUtcRequest>(SF(11), Held::Any),
    done(SF(12), Held::Any, load_almanac_key),
    // Ctrl+function keys: menu page 3.
    receiver<NavValidity>(CF(1), Held::Any),
    receiver<PlatformType>(CF(2), Held::Any),
    receiver<NavConfig>(CF(3), Held::Any),
    receiver<ColdStart>(CF(5), Held::Any),
    done(CF(6), Held::Any, datum_select),
    receiver<ElevationMask>(CF(8), Held::Any),
    receiver<SvSelection>(CF(9), Held::Any),
    receiver<DgpsControl>(CF(10), Held::Any),
    receiver<PowerManagement>(CF(11), Held::Any),
    // Alt+function keys: menu page 4.
    done(AF(1), Held::Any, lab_ports),
    done(AF(2), Held::Any, next_protocol),
    done(AF(3), Held::Any, reference_position),
    done(AF(4), Held::Any, colour_key<ColourSetting::MainBackground>),
    done(AF(5), Held::Any, colour_key<ColourSetting::MainText>),
    done(AF(6), Held::Any, colour_key<ColourSetting::MainData>),
    done(AF(7), Held::Any, colour_key<ColourSetting::MenuBackground>),
    done(AF(8), Held::Any, colour_key<ColourSetting::MenuKey>),
    done(AF(9), Held::Any, colour_key<ColourSetting::MenuDescription>),
    // Keys ignored without a message.
    ignored(0x01), ignored(0x0F), ignored(0x15), ignored(0x16), ignored(0x18), ignored(0x1C),
    ignored(0x23), ignored(0x24), ignored(0x25), ignored(0x26), ignored(0x48), ignored(0x49),
    ignored(0x50), ignored(0x51), ignored(0x52), ignored(0x53), ignored(CF(4)), ignored(CF(7)),
    ignored(AF(10)), ignored(CF(12)), ignored(AF(11)),
});

// Only Ctrl and Alt count; a Shift bit never changes the result. For scan 0x1F the four conditions
// CtrlAlt, CtrlOnly, AltOnly and Neither exclude one another, so exactly one row fits.
bool held_matches(Held held, uint16_t shift_flags) {
  bool ctrl = (shift_flags & kShiftCtrl) != 0;
  bool alt = (shift_flags & kShiftAlt) != 0;
  switch (held) {
    case Held::Any: return true;
    case Held::Alt: return alt;
    case Held::NoAlt: return !alt;
    case Held::CtrlAlt: return ctrl && alt;
    case Held::CtrlOnly: return ctrl && !alt;
    case Held::AltOnly: return alt && !ctrl;
    case Held::Neither: return !ctrl && !alt;
  }
  // Reached only by a value outside the enumerators, which then matches no key.
  return false;
}

}  // namespace

// The span views a table with static storage, so it stays valid for the whole run, and its order
// is the order of matching.
std::span<const KeyCommand> key_map() { return kKeyMap; }

// The first match wins, so a narrow row must stand before a wider one with the same scan code. For
// 0x22, Ctrl+Alt reaches init_script; Alt alone fails that row and falls to the Held::Any row.
// With the two swapped, init_script would never run.
const KeyCommand* find_key_command(const KeyEvent& key) {
  for (const KeyCommand& c : kKeyMap)
    if (c.scan == key.scan_code && held_matches(c.held, key.shift_flags)) return &c;
  return nullptr;
}

void dispatch_key(Vestor& v, const KeyEvent& key) {
  const KeyCommand* c = find_key_command(key);
  // Null here means that no row matched, which differs from a row found with a null action.
  if (c == nullptr) {
    clear_prompt_line(v);
    char text[40];
    // The text is 22 characters plus a number padded to three, so scan code 7 ends in two spaces
    // and a 7; with the terminator it fits the 40 bytes.
    std::snprintf(text, sizeof text, "UNIDENTIFIED COMMAND! %3d", static_cast<int>(key.scan_code));
    ring_bells(v, 2);
    write_text(v, text);
    return;
  }
  // The key event is passed on because a handler may need the modifiers itself, as watchdog_key
  // does.
  if (c->action != nullptr) c->action(v, key);
}
