// Dilutions of precision from the directions of the satellites used in a fix.
#pragma once

struct Dilutions {
  double gdop = 0.0, pdop = 0.0, hdop = 0.0, vdop = 0.0, tdop = 0.0;
};

// Azimuths and elevations in degrees. False when fewer than four satellites or the geometry
// gives no solution.
bool compute_dilutions(const double* azimuth_deg, const double* elevation_deg, int n,
                       Dilutions& out);
