/*
 * Turns a receiver dialog key into the code that the selected protocol runs for it. One
 * compile-time table, indexed by the dialog's enum value, gives the protocol mask and key name;
 * the branches come from three family lists that are searched in order. A run checks the mask,
 * finds and runs the branch, then does the follow-up work, part of which depends on whether a
 * command was sent. The lookup functions use the same table and search without running anything.
 */
#include "shell/receiver_dialogs.h"

#include <array>

#include "config/settings_files.h"
#include "console/prompt_line.h"
#include "console/protocol_check.h"
#include "console/screen_output.h"
#include "console/timing.h"
#include "dialogs/korvane_dialogs.h"
#include "dialogs/nmea_dialogs.h"
#include "dialogs/talvex_dialogs.h"
#include "serial/uart.h"
#include "shell/menu_pages.h"
#include "shell/receiver_restart.h"
#include "shell/screen_layout.h"
#include "vestor.h"

namespace {

struct DialogKey {
  ReceiverDialog dialog;
  uint16_t protocols;  // the protocol mask checked first; 0: no check
  const char* key_name;
};

using enum ReceiverDialog;

// One row per dialog, in the order of ReceiverDialog.
constexpr auto kDialogKeys = std::to_array<DialogKey>({
    {TimeInit, 0, "F1 TIME INIT"},
    {PositionInit, 0, "F2 POS & VEL INIT"},
    {AltitudeInput, 0, "F3 ALTITUDE INPUT"},
    {FactoryTestReset, 0x0C, "F6 FACTORY TEST RESET"},
    {DeadReckoning, 0x04, "F7 DR INIT"},
    {BuiltInTest, 0x0D, "F8 BUILT-IN-TEST"},
    {ResetReceiver, 0, "F11 RESET RECEIVER"},
    {GpsPorts, 0x07, "SHIFT+F1 GPS I/O PORTS"},
    {ProtocolSwitch, 0x0C, "SHIFT+F2 GPS MSG TYPE"},
    {LogControl, 0x0E, "SHIFT+F3 MSG LOG CTRL"},
    {Query, 0x0E, "SHIFT+F4 MSG QUERY"},
    {NmeaFreeSentence, 0x0A, "SHIFT+F5 NMEA GEN MSG"},
    {NmeaDefaultLogs, 0x0A, "SHIFT+F6 NMEA TYP MSGS"},
    {PseudoRanges, 0x05, "SHIFT+F9 REQ PRANGES"},
    {EphemerisRequest, 0x01, "SHIFT+F10 REQ EPHEMERIS"},
    {IonoUtcRequest, 0x01, "SHIFT+F11 REQ IONO&UTC"},
    {NavValidity, 0, "CTRL+F1 NAV VALIDITY"},
    {PlatformType, 0x04, "CTRL+F2 PLATFORM TYPE"},
    {NavConfig, 0x05, "CTRL+F3 NAV CONFIG"},
    {ColdStart, 0x05, "CTRL+F5 COLD START"},
    {ElevationMask, 0x05, "CTRL+F8 ANT ELEV MASK"},
    {SvSelection, 0x05, "CTRL+F9 SV SELECTION"},
    {DgpsControl, 0, "CTRL+F10 DGPS CONTROL"},
    {PowerManagement, 0x05, "CTRL+F11 POWER MGMNT"},
    {ResetReceiverEeprom, 0, "ALT+R RESET RECEIVER"},
    {Message1380, 0, "CTRL+S MESSAGE 1380"},
});

// Proves that each row sits at the index of its dialog, so the functions below can index the table
// without a search. The size test catches a dialog added at the end of the enum without a row,
// which the loop alone would pass.
constexpr bool in_dialog_order() {
  for (size_t i = 0; i < kDialogKeys.size(); ++i)
    if (static_cast<size_t>(kDialogKeys[i].dialog) != i) return false;
  return kDialogKeys.size() == kReceiverDialogCount;
}
static_assert(in_dialog_order(), "one row per dialog, in the order of ReceiverDialog");

// Both NMEA protocols get the same list, so a row there is told apart by its own protocol in
// find_branch.
std::span<const DialogBranch> family_branches(ProtocolMode protocol) {
  if (protocol == TalvexBinary) return talvex_dialog_branches();
  if (protocol == KorvaneBinary) return korvane_dialog_branches();
  return nmea_dialog_branches();
}

// The first row that matches both dialog and protocol wins. The pointer leads into the family's
// list, not to a copy.
const DialogBranch* find_branch(ReceiverDialog dialog, ProtocolMode protocol) {
  for (const DialogBranch& b : family_branches(protocol))
    if (b.dialog == dialog && b.protocol == protocol) return &b;
  return nullptr;
}

}  // namespace

// The enum value is the row index and is not range checked, so the caller must pass a real dialog.
uint16_t receiver_dialog_protocols(ReceiverDialog dialog) {
  return kDialogKeys[static_cast<size_t>(dialog)].protocols;
}

const DialogBranch* find_receiver_dialog_branch(ReceiverDialog dialog, ProtocolMode protocol) {
  return find_branch(dialog, protocol);
}

const char* receiver_dialog_key_name(ReceiverDialog dialog) {
  return kDialogKeys[static_cast<size_t>(dialog)].key_name;
}

void run_receiver_dialog(Vestor& v, ReceiverDialog dialog) {
  const DialogKey& key = kDialogKeys[static_cast<size_t>(dialog)];
  // A zero mask skips the check: TimeInit goes straight to the lookup, while ColdStart passes 0x05
  // and stops here when refused.
  if (key.protocols != 0 && !require_protocol(v, key.protocols)) return;
  const DialogBranch* branch = find_branch(dialog, v.shell.protocol);
  if (branch == nullptr) return;
  // Cleared before the branch runs, so the test after it can't see a command left over from an
  // earlier dialog.
  v.dialogs.command_sent = false;
  // The built-in test results replace the menu and bring it back afterwards.
  if (dialog == BuiltInTest) v.shell.menu_shown = true;
  branch->run(v);
  // The UTC offset the time dialog asked is kept in "vestor.cfg".
  if (dialog == TimeInit) save_main_settings(v);
  // Blanks columns 21 to 24 beside the MASK label. It stands before the command_sent test, so it
  // happens even when the dialog sent nothing.
  if (dialog == ElevationMask) put_text_at(v, "    ", 3, 21);
  if (!v.dialogs.command_sent) return;
  // A reset that sent nothing has already returned, so the run start time and the receive ring
  // stay as they were.
  if (dialog == ResetReceiver || dialog == ResetReceiverEeprom) restart_handling(v);
  // Requests sent over the raw byte view bring the decoded screen back.
  if ((dialog == LogControl || dialog == Query) && v.shell.raw_byte_view) repaint_screen(v);
}
