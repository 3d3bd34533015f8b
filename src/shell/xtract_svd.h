// The "SVD" extraction: the ephemeris, almanac and UTC report and its own questions. Both are
// placeholders here; the report's subsystem provides them.
#pragma once

struct Vestor;

// Writes the ephemeris, almanac and UTC report of an "SVD" extraction when it ends.
void write_svd_report(Vestor& v);
// The "SVD" questions of the xtract dialog (extraction type, fast extract, work files).
// Returns 1 when they end the dialog, 0 when it goes on to the destination file.
int svd_xtract_questions(Vestor& v);
