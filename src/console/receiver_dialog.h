// The receiver command dialogs whose action depends on the selected protocol. Each protocol
// family lists the dialogs it carries out as branches (binproto/talvex_dialogs.h,
// nmea/nmea_dialogs.h, korvane/korvane_dialogs.h); shell/receiver_dialogs.h picks the branch
// of the selected protocol when the key is pressed.
#pragma once

#include <cstdint>
#include <span>

#include "console/protocol_mode.h"

struct Vestor;

// One value per command key, in the order of the menus.
enum class ReceiverDialog : uint8_t {
  TimeInit,            // F1
  PositionInit,        // F2
  AltitudeInput,       // F3
  FactoryTestReset,    // F6
  DeadReckoning,       // F7
  BuiltInTest,         // F8
  ResetReceiver,       // F11
  GpsPorts,            // Shift+F1
  ProtocolSwitch,      // Shift+F2
  LogControl,          // Shift+F3
  Query,               // Shift+F4
  NmeaFreeSentence,    // Shift+F5
  NmeaDefaultLogs,     // Shift+F6
  PseudoRanges,        // Shift+F9
  EphemerisRequest,    // Shift+F10
  IonoUtcRequest,      // Shift+F11
  NavValidity,         // Ctrl+F1
  PlatformType,        // Ctrl+F2
  NavConfig,           // Ctrl+F3
  ColdStart,           // Ctrl+F5
  ElevationMask,       // Ctrl+F8
  SvSelection,         // Ctrl+F9
  DgpsControl,         // Ctrl+F10
  PowerManagement,     // Ctrl+F11
  ResetReceiverEeprom, // Alt+R: the reset dialog with its EEPROM question
  Message1380,         // Ctrl+S
};
constexpr int kReceiverDialogCount = static_cast<int>(ReceiverDialog::Message1380) + 1;

// What one protocol does for one dialog. A protocol that asks and sends nothing has a branch
// whose `run` does nothing.
struct DialogBranch {
  ReceiverDialog dialog;
  ProtocolMode protocol;
  void (*run)(Vestor&);
};

// Branch lists are sorted by dialog, then protocol, with no pair twice; each list checks this
// at compile time.
constexpr bool branches_sorted(std::span<const DialogBranch> branches) {
  for (size_t i = 1; i < branches.size(); ++i) {
    const DialogBranch& a = branches[i - 1];
    const DialogBranch& b = branches[i];
    if (a.dialog > b.dialog) return false;
    if (a.dialog == b.dialog && a.protocol >= b.protocol) return false;
  }
  return true;
}
