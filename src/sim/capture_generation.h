// Captures for tests and benchmarks: the simulator's output for a number of simulated seconds,
// produced as fast as the machine can, with no real clock involved.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "sim/sim_options.h"

// The bytes the receiver sends from power-on through `seconds` simulated seconds.
std::vector<uint8_t> generate_capture_bytes(const SimOptions& options, double seconds);

// Writes the same bytes to a stream, a simulated minute at a time; with `truth`, the vehicle's
// true position at every second to that stream too, one line each: GPS week, second of week,
// latitude and longitude in degrees, height above the ellipsoid in metres. Returns 0, or -1
// on a write error.
int write_capture(const SimOptions& options, double seconds, std::FILE* out,
                  std::FILE* truth = nullptr);

// Writes them to a new file (replaced when it exists). Returns 0, or -1.
int write_capture_file(const SimOptions& options, double seconds, const std::string& path,
                       std::FILE* truth = nullptr);
