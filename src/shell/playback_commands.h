// The playback commands: start a playback from a capture file (R), end it (Q), run to the end
// of the next frame (".") and step back one frame (",").
#pragma once

struct Vestor;

// Longest playback file name kept as the next playback's default.
constexpr unsigned kPlaybackNameLength = 31;

// Asks the file, opens it and makes it the byte source: the recording ends, the ports close,
// the counters are cleared and the playback starts paused.
void start_playback(Vestor& v);
// The same without the question, for the file named in `v.shell.playback_file_name`; false
// (with "COULDN'T OPEN FILE" on the prompt line) when it cannot be opened.
bool open_playback(Vestor& v);
// Q during a playback: closes the file and any extraction and returns to live data.
void end_playback(Vestor& v);
// The end of the playback file: closes it, returns to live data paused, ends any extraction.
void end_of_playback_file(Vestor& v);
// ".": runs to the end of the next frame or sentence and pauses there.
void run_to_next_frame(Vestor& v);
// ",": during a playback, goes back to the start of the last frame shown (further back with
// each press, as far as the noted positions reach) and runs to its end.
void step_back_frame(Vestor& v);
