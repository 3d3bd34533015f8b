// The questions of an "SVD" extraction (the ephemeris, almanac and UTC report): what to
// collect, fast extract, and the work files.
#pragma once

struct Vestor;

// Asks the extraction type and the fast extract answer and opens the work files. Returns 1
// when they end the xtract dialog (cancelled, refused, or a file that cannot be opened), 0
// when it goes on to the destination file.
int svd_xtract_questions(Vestor& v);
