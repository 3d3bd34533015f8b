// The ephemeris, almanac and UTC report an "SVD" extraction writes into its destination file
// when it ends, and the raw almanac dump "almanac.dat".
#pragma once

#include <cstdint>

struct Vestor;

// Writes the report from the work files, then closes them: "eph.tmp" and "alm.tmp" are
// deleted, "rawalm.tmp" stays on disk.
void write_svd_report(Vestor& v);

// A raw field of `bits` bits (two's complement when signed) times 2^exponent, in single
// precision.
float scaled_field(uint32_t raw, int bits, int exponent, bool is_signed);
