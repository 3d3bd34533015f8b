// The GGA sentence that tells an NTRIP caster where the rover is, with its checksum.
#pragma once

#include <string>

#include "net/net_state.h"

// "*hh": the exclusive-or of the characters between '$' and '*', in two upper-case hex digits.
unsigned nmea_checksum(const std::string& body);

// "$GPGGA,hhmmss.00,ddmm.mmmmm,N,dddmm.mmmmm,E,q,nn,1.0,alt,M,sep,M,,*hh\r\n"; quality 1 for a
// fix, 2 for a differential one. Coordinates out of range are clamped to the poles and the
// date line, so the sentence always reads.
std::string gga_sentence(const CurrentFix& fix);
