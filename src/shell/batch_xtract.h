// The batch extraction: `vestor --xtract=TYPE[,TYPE...] FILE [-C...]` plays a capture file
// through the same collectors, decoders and extraction as R and X do on the screen, without a
// terminal and without waiting, and writes the same files: TYPE.TXT in the current folder for
// each line type, with its header and "PERCENT NAV" summary, the sign kept (the dialog's
// default answer), message 1102 handled as with -D, and "SVD" as answered with ALL and no fast
// extract. A progress line goes to standard error when it is a terminal.
#pragma once

#include <string>
#include <vector>

// True when the arguments ask for the batch extraction.
bool is_batch_extraction(const std::vector<std::string>& args);

// Runs it. Returns the exit status: 0 when every file was written; 1 with a message on
// standard error when the capture cannot be read or a file cannot be created; 2 for wrong
// arguments.
int run_batch_extraction(const std::vector<std::string>& args);
