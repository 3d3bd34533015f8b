// The whole program's state: one plain state record per subsystem, and the host it runs on.
// Created by main or by a test and passed by reference to every function of the program.
#pragma once

#include "binproto/binproto_state.h"
#include "binproto/nav_records.h"
#include "config/config_state.h"
#include "config/settings_files_state.h"
#include "control/command_dialog_state.h"
#include "display/display_state.h"
#include "display/page_state.h"
#include "files/datum_state.h"
#include "files/rinex_state.h"
#include "files/svd_state.h"
#include "files/files_state.h"
#include "host/host.h"
#include "nmea/nmea_state.h"
#include "korvane/korvane_state.h"
#include "net/net_state.h"
#include "serial/serial_state.h"
#include "shell/shell_state.h"
#include "shell/watchdog_state.h"
#include "shown/position_state.h"

struct Vestor {
  explicit Vestor(Host& h) : host(h) {}
  // The screen may outlive the program's state: it must not call back into it.
  ~Vestor() { host.screen.set_settler(nullptr, nullptr); }
  Vestor(const Vestor&) = delete;
  Vestor& operator=(const Vestor&) = delete;

  Host& host;
  ShellState shell;
  ConfigState config;
  SettingsFilesState settings_files;
  SerialState serial;
  BinprotoState bin;     // frame buffers, collector, dispatch
  DisplayState display;  // message counters
  NavRecords nav;
  PageState pages;
  NmeaState nmea;  // sentence collector, NMEA solution, satellite tables
  WatchdogState watchdog;
  CommandDialogState dialogs;  // values kept between the receiver command dialogs
  DatumState datum;            // the datum shift of the KORVANE and NMEA position pages
  PositionState position;      // the position last received and last shown
  SvdState svd;                // the ephemeris, almanac and UTC extraction
  RinexState rinex;            // the RINEX extraction
  NetState net;          // the network RTCM source, the current fix, the share
  KorvaneState korvane;
  FilesState files;            // almanac upload, frequency-standard requests
};
