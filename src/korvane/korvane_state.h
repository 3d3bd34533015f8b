// What the KORVANE binary protocol keeps between frames: the visible satellites table, the
// navigation flags the status text drives, the built-in-test wait and the almanac store (the
// position last shown is PositionState::korvane_shown).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int kKorvaneVisibleSlots = 12;
// 86 bytes per almanac record (one message 205 frame); the store holds 46 of them.
constexpr int kKorvaneAlmanacRecordBytes = 86;
constexpr int kKorvaneAlmanacStoreBytes = 4000;

struct KorvaneVisibleSatellite {
  uint16_t prn = 0;
  double elevation = 0.0;  // degrees
  double azimuth = 0.0;    // degrees
};

// The words of the latest frame of a message whose page is painted when the screen is next
// looked at; a word past the kept ones reads as 0, as it did in the frame. The navigation
// messages end at word 69 (153), the visible satellites at word 72.
constexpr size_t kKorvaneSeenWords = 72;
struct KorvaneSeenFrame {
  std::array<uint16_t, kKorvaneSeenWords> words{};
  size_t size = 0;
};

// What the navigation page shows of the latest 103 or 153: its words, its word offset (0 or
// 2), the position after the datum shift (radians, metres) and whether the filter refused it.
struct KorvaneSeenNavigation {
  KorvaneSeenFrame frame;
  int offset = 0;
  double latitude = 0.0, longitude = 0.0, height = 0.0;
  bool filtered = false;
  bool unpainted = false;  // marked for painting and not painted since
};

struct KorvaneState {
  // Visible satellites table of the last message 102; the count as the receiver sent it.
  std::array<KorvaneVisibleSatellite, kKorvaneVisibleSlots> visible{};
  int16_t visible_count = 0;

  // On after a 2D, 3D or DGPS status, off after COLD or ACQ: the bell rings once when a fix
  // is gained and three times when it is lost.
  bool fix = false;
  // On while the receiver reports 3D navigation (read by the altitude and initialisation
  // commands).
  bool navigation_3d = false;
  // The position-hold initialisation sent from acquisition since the last 3D fix.
  bool acquisition_init_sent = false;
  // The elevation mask code of message 208 (the mask in degrees x 0.2), sent again by the
  // satellite selection.
  int16_t elevation_mask_code = 2;

  // The altitude the position-hold initialisation sends: the height of the last 3D fix, or
  // what the altitude dialog set.
  double initialisation_altitude = 0.0;

  // The snapshots the navigation page and the visible satellites table are painted from.
  KorvaneSeenNavigation seen_navigation;
  KorvaneSeenFrame seen_visible;
  // The widest time tag ("%8lu ": 9 to 11 cells) those snapshots hold since they were last
  // painted; 0 when none waits.
  int unpainted_time_tag_width = 0;

  // Set when the receiver acknowledges the built-in test command (202); until message 101
  // arrives every other frame is ignored.
  bool bit_wait = false;

  // Almanac store: records announced by message 105, records received as messages 104 and the
  // message 205 frames built from them.
  uint16_t almanac_expected = 0;
  uint16_t almanac_received = 0;
  std::array<uint8_t, kKorvaneAlmanacStoreBytes> almanac_store{};
  int almanac_fill = 0;
};
