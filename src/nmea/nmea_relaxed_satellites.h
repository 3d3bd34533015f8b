// The satellite tables in the relaxed reading of NMEA sentences: GSV sequences are kept per
// talker and the satellites in view are their union; the used satellites of an epoch are those
// of all its GSA sentences. Satellites numbered above 32 are counted in view but take no row
// of the tables.
#pragma once

#include <cstdint>

#include "nmea/nmea_fields.h"

struct Vestor;

// The highest satellite number the tables hold.
constexpr int kNmeaTableHighestPrn = 32;

// Stores a GSV in its talker's sequence (a message number not above the talker's last one
// starts the sequence anew) and puts the union of all talkers' sequences into the satellites
// in view table. A GP-only stream of satellites 1-32 fills the table as the default reading
// does. Fields after the last whole satellite group (the signal id) are not read.
void collect_relaxed_gsv(Vestor& v, const NmeaFields& f);

// The used-table slot a GSA starts filling at: after the used satellites already there when
// the time of day (not 0) has not changed since the last GSA, else 0.
int relaxed_gsa_first_slot(Vestor& v);

// Whether a used satellite goes into the used table, whose first `filled` slots are taken: it
// is numbered 1-32 and not there yet.
bool relaxed_keeps_used(const Vestor& v, int filled, long prn);
