// The simulated vehicle: a slow loop of about 150 m radius a few hundred metres from the
// reference position, with a gentle rise and fall of the height.
#pragma once

#include "sim/sim_random.h"

struct VehicleTrack {
  double centre_latitude_deg = 0.0;
  double centre_longitude_deg = 0.0;
  double base_height_m = 0.0;
  double radius_m = 150.0;
  double speed_mps = 5.0;
  double phase0 = 0.0;
  double height_swing_m = 1.5;
};

struct VehicleFix {
  double latitude_deg = 0.0;
  double longitude_deg = 0.0;
  double height_m = 0.0;
  double speed_mps = 0.0;
  double course_rad = 0.0;  // clockwise from true north, 0-2 pi
  double climb_mps = 0.0;
};

VehicleTrack make_vehicle_track(SimRandom& rng, double ref_latitude_deg, double ref_longitude_deg,
                                double ref_height_m);
VehicleFix vehicle_at(const VehicleTrack& track, double t);

// Moves the loop so that the vehicle stands at this position at time t (a position
// initialisation); false, and nothing moved, for a position off the earth or not a number.
bool move_track_to(VehicleTrack& track, double t, double latitude_deg, double longitude_deg,
                   double height_m);

// Moves a position by east and north offsets in metres (ellipsoid radii of curvature).
void offset_position(double& latitude_deg, double& longitude_deg, double east_m, double north_m);
