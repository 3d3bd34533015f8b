// The satellites the panels beside the screen draw, read from what the selected protocol's
// pages keep of the messages they decoded: TALVEX 1003 and 1002, NMEA GSV, GSA and PTQXZCH,
// KORVANE 102 and the navigation message's channel table.
#pragma once

#include <array>
#include <cstdint>

struct Vestor;

constexpr int kPanelSatelliteSlots = 64;

struct PanelSatellite {
  int prn = 0;
  bool placed = false;     // azimuth and elevation are known
  double azimuth = 0;      // degrees, 0 north, clockwise
  double elevation = 0;    // degrees
  bool has_level = false;  // a channel or the sky table reports its signal
  int level = 0;           // C/N0 in dB-Hz, or the protocol's signal level
  bool used = false;       // used in the solution; else only tracked or in view
};

struct PanelSatellites {
  std::array<PanelSatellite, kPanelSatelliteSlots> sats{};
  int count = 0;
  // The strongest level a bar is drawn for: 60 dB-Hz for C/N0, the protocol's top level else.
  int full_level = 60;
};

PanelSatellites gather_panel_satellites(const Vestor& v);
