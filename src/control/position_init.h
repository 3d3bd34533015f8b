// F2, the position and velocity initialisation: the answers, the velocity components they
// give, and the TALVEX binary command that sends them.
#pragma once

#include <optional>
#include <string>

struct Vestor;

struct PositionVelocity {
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, east positive
  double altitude = 0;   // metres
  double ground_speed = 0;  // m/s
  double course = 0;        // degrees from true north
  double climb_rate = 0;    // m/s
};

struct EastNorthUp {
  double east, north, up;
};

// The velocity as east, north and up components.
EastNorthUp velocity_components(const PositionVelocity& p);

// Asks latitude, longitude and altitude (the reference position as defaults; it stays as it
// is), ground speed, course and climb rate; then "INITIALIZING RECEIVER POSITION AND VELOCITY"
// and a second's pause. Nothing when a question was cancelled.
std::optional<PositionVelocity> ask_position_velocity(Vestor& v);

// TALVEX binary: message 1200 with the position and velocity, validity bits 3-7.
void talvex_position_init(Vestor& v);
// KORVANE binary: message 201 with control word 0x000A, the position in radians and the
// velocity components in the KORVANE real formats.
void korvane_position_init(Vestor& v);
// Both NMEA protocols: the INIT sentence with the position in degrees and minutes, the
// altitude, ground speed and course (the climb rate has no field).
void nmea_position_init(Vestor& v);

// The position fields of that sentence: "3330.000,S,15115.000,E".
std::string nmea_position_fields(double latitude, double longitude);
