// Whether an LLA file's latitudes and longitudes carry their signs. The X dialog can write
// them without ("REMOVE LAT AND LON SIGN FOR PLOTTING"), and the NMEA extraction always writes
// magnitudes; the file itself does not say which. A negative value shows the signs were kept.
// Otherwise the Delta columns tell: they are the receiver's offsets from the reference, worked
// out from the signed position, so across the fixes the east offset grows with the signed
// longitude and the north offset with the signed latitude. A magnitude that shrinks as its
// offset grows was a negative value with its sign removed.
#pragma once

#include <vector>

#include "report/lla_file.h"

enum class LlaSigns { Kept, Removed, Unknown };

LlaSigns lla_signs(const std::vector<LlaFix>& fixes);

// What the report says of it: why a file gives no GPX track, or "" for signs kept.
const char* lla_signs_text(LlaSigns signs);
