// The values the receiver command dialogs remember from one dialog to the next, with their
// values at start. The correction length L of the DGPS dialogs is the shell's
// (`ShellState::correction_length`), read by the correction forwarding.
#pragma once

#include <array>
#include <cstdint>

struct CommandDialogState {
  // Navigation configuration, cold start and navigation validity (read by the initialisation
  // and cold start commands).
  bool static_navigation = false;
  bool cold_start_disabled = false;
  int16_t cold_start_timeout = 0;
  bool three_sv_acquisition = false;
  // Satellite selection: bit n-1 of the first mask is satellite n (1-16), bit n-17 of the
  // second is satellite n (17-32); 1 = enabled.
  uint16_t satellite_mask_low = 0xFFFF;
  uint16_t satellite_mask_high = 0xFFFF;
  // DGPS control: 0 none, 1 RTCM 2.0, 2 RTCM 2.1.
  int16_t rtcm_type5 = 0;
  // Pseudo-range output with its satellite clock, atmosphere and DGPS correction flags.
  bool pseudo_range_output = false;
  bool clock_corrections = false;
  bool atmosphere_corrections = false;
  bool dgps_corrections = false;
  // Message log control.
  uint16_t log_message = 0;
  uint16_t log_flags = 0;
  int16_t log_trigger = 0;
  int16_t log_interval = 1;
  int16_t log_offset = 0;
  // The TALVEX altitude command's force, reference, store RAM, store EEPROM, clear RAM and
  // clear EEPROM choices (low bits) as last answered. The initialisation altitude is
  // KorvaneState's, which the KORVANE status also sets.
  std::array<uint16_t, 6> altitude_flags{};
  // Set by a dialog branch when it sent its command; cleared before each dialog. A reset that
  // sent its command is followed by the restart handling.
  bool command_sent = false;
};
