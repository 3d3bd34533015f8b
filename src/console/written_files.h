// The files the program writes while it runs (the capture file while recording, the extraction
// file) are buffered and handed to the system on the screen's beat: whenever the screen is
// presented (at least every 50 ms while busy, and whenever the loop waits) and when they are
// closed. A crash or a killed program loses at most what came since the last beat. The
// capture file's beat also asks for its data to be put on the disk (off the main loop), so that
// a pulled power cord loses little more: what came since the last beat and the one sync the
// disk had not finished.
#pragma once

struct Vestor;

void flush_written_files(Vestor& v);

// Hands what the extraction file holds to the system: through its pipeline when it has one
// (returning once everything appended is written), else through its stream.
void flush_extraction_file(Vestor& v);
