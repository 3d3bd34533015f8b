// Telling an NTRIP mount point where the rover is: a GGA sentence of the current fix once the
// caster has answered and then every 10 seconds, as NTRIP casters expect of a rover (a mount
// point that needs no position passes over it). Nothing is sent to a raw TCP source, nor
// while there is no valid fix.
#pragma once

struct Vestor;

constexpr double kPositionReportSeconds = 10.0;

// Run on every main-loop pass.
void report_position(Vestor& v);
