// The position last received and last shown, in one record for every protocol: the datum
// shift is computed at the one received, the reference position dialog takes over the one shown.
#pragma once

// A geodetic position on WGS-84: latitude and longitude in radians, height in metres.
struct GeodeticPosition {
  double latitude = 0.0;
  double longitude = 0.0;
  double height = 0.0;
};

struct PositionState {
  // The position last reported by the receiver (the KORVANE and NMEA position pages note it),
  // WGS-84, before any datum shift: a datum selected later computes its shift at it.
  GeodeticPosition received;
  bool received_known = false;
  // The position last shown, after any datum shift, by the TALVEX 1000 page (TALVEX positions
  // take no shift) and by the KORVANE navigation page. The reference position dialog takes the
  // one of the protocol in use (in the NMEA protocols only the height received).
  GeodeticPosition talvex_shown;
  GeodeticPosition korvane_shown;
};
