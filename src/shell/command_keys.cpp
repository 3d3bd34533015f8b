#include "shell/command_keys.h"

#include <array>
#include <cstdio>

#include "display/counter_table.h"
#include "shell/colour_keys.h"
#include "shell/menu_pages.h"
#include "shell/playback_commands.h"
#include "shell/prompt_line.h"
#include "shell/protocol_check.h"
#include "shell/protocol_select.h"
#include "shell/screen_layout.h"
#include "shell/screen_output.h"
#include "shell/timing.h"
#include "shell/watchdog.h"
#include "shell/xtract.h"
#include "vestor.h"

namespace {

// --- The commands carried out here ---

void slower(Vestor& v, const KeyEvent&) { v.shell.inter_message_delay *= 2.0f; }
void faster(Vestor& v, const KeyEvent&) { v.shell.inter_message_delay *= 0.5f; }

void quit(Vestor& v, const KeyEvent&) {
  if (v.shell.playback) {
    end_playback(v);
    return;
  }
  v.shell.quit = true;
}

void watchdog_key(Vestor& v, const KeyEvent& key) {
  if (!require_protocol(v, TalvexBinary)) return;
  if (key.shift_flags & kShiftAlt) toggle_watchdog(v);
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
  v.shell.step_mode = false;
}

void menu_or_counters(Vestor& v, const KeyEvent&) {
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
  ++v.shell.menu_page;
  if (v.shell.playback)
    show_playback_bar(v);
  else
    show_menu_page(v, v.shell.menu_page);
}

void talvex_binary_only(Vestor& v, const KeyEvent&) { require_protocol(v, TalvexBinary); }
void never_supported(Vestor& v, const KeyEvent&) { require_protocol(v, 0); }

void reset_counters(Vestor& v, const KeyEvent&) {
  v.shell.run_start_time = wall_clock_seconds(v);
  clear_message_counters(v);
  clear_menu_area(v);
  v.shell.menu_shown = false;
  show_counter_table(v);
}

void next_protocol(Vestor& v, const KeyEvent&) { select_next_protocol(v); }

template <ColourSetting which>
void colour_key(Vestor& v, const KeyEvent&) {
  step_colour(v, which);
}

void playback(Vestor& v, const KeyEvent&) { start_playback(v); }
void step_back(Vestor& v, const KeyEvent&) { step_back_frame(v); }
void step_forward(Vestor& v, const KeyEvent&) { run_to_next_frame(v); }
void xtract(Vestor& v, const KeyEvent&) { xtract_command(v); }

void nothing(Vestor&, const KeyEvent&) {}

// --- The key map ---

// Scan codes of the function keys.
constexpr uint8_t F(int n) { return static_cast<uint8_t>(n <= 10 ? 0x3B + n - 1 : 0x85 + n - 11); }
constexpr uint8_t SF(int n) { return static_cast<uint8_t>(n <= 10 ? 0x54 + n - 1 : 0x87 + n - 11); }
constexpr uint8_t CF(int n) { return static_cast<uint8_t>(n <= 10 ? 0x5E + n - 1 : 0x89 + n - 11); }
constexpr uint8_t AF(int n) { return static_cast<uint8_t>(n <= 10 ? 0x68 + n - 1 : 0x8B); }

constexpr KeyCommand done(uint8_t scan, Held held, KeyAction action) {
  return {scan, held, action, nullptr};
}
constexpr KeyCommand todo(uint8_t scan, Held held, const char* what) {
  return {scan, held, nothing, what};
}
constexpr KeyCommand ignored(uint8_t scan) { return {scan, Held::Any, nullptr, nullptr}; }

// Every key the program knows. Rows marked todo are the commands still to be built.
constexpr auto kKeyMap = std::to_array<KeyCommand>({
    // Letters and punctuation.
    done(0x0C, Held::Any, slower),
    done(0x0D, Held::Any, faster),
    done(0x10, Held::Any, quit),
    done(0x11, Held::Any, watchdog_key),
    todo(0x13, Held::Alt, "reset receiver dialog with its EEPROM question, then the restart"),
    done(0x13, Held::NoAlt, playback),
    done(0x14, Held::Alt, terminal_data_type),
    done(0x14, Held::NoAlt, raw_byte_view),
    done(0x2E, Held::Any, repaint),
    todo(0x17, Held::Alt, "IRQ settings dialog"),
    done(0x17, Held::NoAlt, nothing),
    done(0x19, Held::Any, pause),
    todo(0x1F, Held::CtrlAlt, "flash upload"),
    todo(0x1F, Held::CtrlOnly, "send message 1380"),
    todo(0x1F, Held::AltOnly, "send a file"),
    done(0x1F, Held::Neither, step_mode),
    done(0x20, Held::Any, delta_view),
    todo(0x21, Held::Alt, "frequency-standard dialog (TALVEX binary)"),
    todo(0x21, Held::NoAlt, "solution filter thresholds dialog"),
    todo(0x22, Held::CtrlAlt, "receiver initialisation script (TALVEX binary)"),
    done(0x22, Held::Any, nothing),
    done(0x2D, Held::Any, xtract),
    done(0x31, Held::Any, menu_or_counters),
    done(0x32, Held::Any, next_menu_page),
    done(0x33, Held::Any, step_back),
    done(0x34, Held::Any, step_forward),
    done(0x39, Held::Any, pause_and_run),
    // Function keys: menu page 1.
    todo(F(1), Held::Any, "time initialisation dialog, then save vestor.cfg"),
    todo(F(2), Held::Any, "position and velocity initialisation dialog"),
    todo(F(3), Held::Any, "altitude input dialog"),
    todo(F(4), Held::Any, "datum define dialog (TALVEX binary)"),
    done(F(5), Held::Any, talvex_binary_only),
    todo(F(6), Held::Any, "factory test reset (TALVEX)"),
    todo(F(7), Held::Any, "dead reckoning dialog (TALVEX binary)"),
    todo(F(8), Held::Any, "built-in test command"),
    done(F(9), Held::Any, never_supported),
    done(F(10), Held::Any, never_supported),
    todo(F(11), Held::Any, "reset receiver dialog, then the restart"),
    done(F(12), Held::Any, reset_counters),
    // Shift+function keys: menu page 2.
    todo(SF(1), Held::Any, "GPS I/O port dialogs"),
    todo(SF(2), Held::Any, "receiver protocol switch"),
    todo(SF(3), Held::Any, "message log control"),
    todo(SF(4), Held::Any, "message query"),
    todo(SF(5), Held::Any, "NMEA free sentence"),
    todo(SF(6), Held::Any, "NMEA default logs"),
    todo(SF(7), Held::Any, "send a file (TALVEX binary)"),
    todo(SF(8), Held::Any, "store almanac"),
    todo(SF(9), Held::Any, "pseudo-range output dialog"),
    todo(SF(10), Held::Any, "ephemeris request"),
    todo(SF(11), Held::Any, "ionosphere and UTC request"),
    todo(SF(12), Held::Any, "load almanac"),
    // Ctrl+function keys: menu page 3.
    todo(CF(1), Held::Any, "navigation validity"),
    todo(CF(2), Held::Any, "platform type"),
    todo(CF(3), Held::Any, "navigation configuration"),
    todo(CF(5), Held::Any, "cold start"),
    todo(CF(6), Held::Any, "datum select"),
    todo(CF(8), Held::Any, "antenna elevation mask"),
    todo(CF(9), Held::Any, "satellite selection"),
    todo(CF(10), Held::Any, "DGPS control"),
    todo(CF(11), Held::Any, "power management"),
    // Alt+function keys: menu page 4.
    todo(AF(1), Held::Any, "lab I/O ports dialog"),
    done(AF(2), Held::Any, next_protocol),
    todo(AF(3), Held::Any, "reference position dialog"),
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
  return false;
}

}  // namespace

const KeyCommand* find_key_command(const KeyEvent& key) {
  for (const KeyCommand& c : kKeyMap)
    if (c.scan == key.scan_code && held_matches(c.held, key.shift_flags)) return &c;
  return nullptr;
}

void dispatch_key(Vestor& v, const KeyEvent& key) {
  const KeyCommand* c = find_key_command(key);
  if (c == nullptr) {
    clear_prompt_line(v);
    char text[40];
    std::snprintf(text, sizeof text, "UNIDENTIFIED COMMAND! %3d", static_cast<int>(key.scan_code));
    ring_bells(v, 2);
    write_text(v, text);
    return;
  }
  if (c->action != nullptr) c->action(v, key);
}
