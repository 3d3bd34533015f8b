// East, north and up offsets of a geodetic position from the reference position, on a
// spherical approximation of the WGS-84 earth. Used by every protocol's delta view and
// position extraction.
#pragma once

// Angles in degrees, height in metres; results in metres. `up` is measured from the earth's
// surface below the position, so the caller subtracts the reference height from it; with that
// done all three are 0 at the reference point.
void position_offsets(double latitude, double longitude, double height,
                      double reference_latitude, double reference_longitude, double& east,
                      double& north, double& up);

#include "display/page_state.h"

class OrderedWriter;
struct Vestor;

// The same from a reference whose sines and cosines are worked out: a pure function, so that
// lines can be computed away from the program's state.
void offsets_from(const ReferenceTrig& reference, double latitude, double longitude,
                  double height, double& east, double& north, double& up);

// The sines and cosines of the reference position of the settings, worked out again only when
// it has changed.
const ReferenceTrig& reference_trig(Vestor& v);

// The same from the reference position of the settings, with the reference height taken off
// `up`; the reference's sines and cosines are worked out once while it stays the same.
void offsets_from_reference(Vestor& v, double latitude, double longitude, double height,
                            double& east, double& north, double& up);

// The reference position the offsets of an extraction line are taken from, with its sines and
// cosines worked out: a line formatted on another thread reads it through a pointer.
struct LineReference {
  ReferenceTrig trig;
  double height;
};

// The reference of the settings as the extraction file's pipeline keeps it, unchanged for as
// long as lines use it: copied again only when the settings' reference has changed.
const LineReference* kept_line_reference(Vestor& v, OrderedWriter& writer);
// The same, worked out here, for a line written at once.
LineReference line_reference(Vestor& v);

// The offsets of a position from a line's reference, as offsets_from_reference gives them.
inline void offsets_from_line_reference(const LineReference& reference, double latitude,
                                        double longitude, double height, double& east,
                                        double& north, double& up) {
  offsets_from(reference.trig, latitude, longitude, height, east, north, up);
  up -= reference.height;
}
