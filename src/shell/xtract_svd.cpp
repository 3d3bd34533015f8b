#include "shell/xtract_svd.h"

#include "vestor.h"

// Placeholder until the ephemeris, almanac and UTC report lands.
void write_svd_report(Vestor&) {}

// Placeholder until the ephemeris, almanac and UTC report lands: asks nothing, so the dialog
// goes on to the destination file.
int svd_xtract_questions(Vestor&) { return 0; }
