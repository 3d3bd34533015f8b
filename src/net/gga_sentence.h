// The GGA sentence that tells an NTRIP caster where the rover is, completed with its checksum
// by the NMEA sentence sender's own completion.
#pragma once

#include <string>

#include "net/net_state.h"

// "$GPGGA,hhmmss.00,ddmm.mmmmm,N,dddmm.mmmmm,E,q,nn,h.h,alt,M,sep,M,,*hh\r\n"; quality 1 for
// a fix, 2 for a differential one. Values out of range are clamped (coordinates to the poles
// and the date line, the altitude to -9999.9 ... 99999.9 m, the separation to +-999.9 m), so
// the sentence always reads and always fits an NMEA line.
std::string gga_sentence(const CurrentFix& fix);
