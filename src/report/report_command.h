// The accuracy report: `vestor --report FILE [--output-dir DIR] [--date YYYY-MM-DD] [--json]`
// reads an LLA extraction file of any protocol and prints its accuracy figures, and writes
// NAME-scatter.svg, NAME-series.svg and NAME.gpx (NAME: the file's name without its
// extension) beside the file or in DIR. Runs without a terminal.
//
// The figures and pictures are worked out from the Delta columns alone, which the X dialog's
// remove-sign answer does not change; the GPX track needs signed positions and is left out,
// with the reason, for a file whose signs were removed or cannot be told.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// True when the arguments ask for the report.
bool is_accuracy_report(const std::vector<std::string>& args);

// Runs it, the figures to `out` and messages to `err`. Returns 0 when every file was written;
// 1 when the file cannot be read, is not an LLA extraction with fixes, or an output cannot be
// written (nothing is then written); 2 for wrong arguments.
int run_accuracy_report(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
