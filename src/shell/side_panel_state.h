// What the panels beside the screen keep: whether they are shown (the V key), the trail of
// the last fixes and what was last painted from, so that the panels are painted again only
// when something they show has changed, not whenever the screen has.
#pragma once

#include <array>
#include <cstdint>

#include "shown/fix_trail_state.h"

// The satellites the panels draw (shell/side_panel_data.h gathers them).
constexpr int kPanelSatelliteSlots = 64;

struct PanelSatellite {
  int prn = 0;
  bool placed = false;     // azimuth and elevation are known
  double azimuth = 0;      // degrees, 0 north, clockwise
  double elevation = 0;    // degrees
  bool has_level = false;  // a channel or the sky table reports its signal
  int level = 0;           // C/N0 in dB-Hz, or the protocol's signal level
  bool used = false;       // used in the solution; else only tracked or in view
  bool operator==(const PanelSatellite&) const = default;
};

struct PanelSatellites {
  std::array<PanelSatellite, kPanelSatelliteSlots> sats{};
  int count = 0;
  // The strongest level a bar is drawn for: 60 dB-Hz for C/N0, the protocol's top level else.
  int full_level = 60;
  bool operator==(const PanelSatellites&) const = default;
};

// What a painting of the panels is made from: the frame (the terminal's size, the V setting,
// the colours and the reference position) and the content (the satellites, the fix trail).
struct PanelSource {
  int rows = 0;
  int cols = 0;
  bool shown = false;
  std::array<double, 5> settings{};  // colours and reference position
  PanelSatellites sats;
  uint64_t trail_changes = 0;
  bool same_frame(const PanelSource& o) const {
    return rows == o.rows && cols == o.cols && shown == o.shown && settings == o.settings;
  }
  bool operator==(const PanelSource&) const = default;
};

struct SidePanelState {
  bool shown = true;
  bool shown_in_raw_view = false;
  FixTrail trail;
  PanelSource painted;     // what the side area was last painted from
  bool painted_once = false;
  double painted_at = 0;  // wall-clock seconds of the last painting
  // The satellites read last, and the screen's generation and the protocol then.
  PanelSatellites gathered;
  bool gathered_once = false;
  uint64_t gathered_generation = 0;
  int gathered_protocol = 0;
};
