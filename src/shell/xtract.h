// Extraction: the X dialog that opens the destination file, the toggle while it is open, and
// the ends of an extraction. The display pages write the lines themselves while xtract is on
// and the file is open.
#pragma once

#include <cstdint>
#include <string>

struct Vestor;

// Longest answers kept by the dialog.
constexpr unsigned kMessageIdLength = 5;
constexpr unsigned kRemoveSignLength = 3;
constexpr unsigned kExtractionNameLength = 63;

// The X key: with a file open, toggles xtract; else asks the line type, the remove-sign
// option and the destination file, creates it with its header line and turns xtract on.
void xtract_command(Vestor& v);
// What the dialog does once answered: creates `v.shell.extraction_file_name` with its header
// line for the line type in `v.shell.message_id` and turns xtract on. False (with "COULDN'T
// OPEN FILE" on the prompt line) when the file cannot be created.
bool open_extraction(Vestor& v);
// True for the line types the dialog takes ("LLA", "PV", "COV", "RNG", "SVD").
bool is_xtract_line_type(const std::string& id);

// Ends the extraction at the end of a playback (bells off) or on Q during one (bells on):
// "CLOSING XTRACT DESTINATION FILE", the "PERCENT NAV" summary unless fast extract is on,
// then the file is closed and the program waits 1 second.
void end_extraction(Vestor& v, bool bells);

// Closes the file for a new playback: repaints the screen and says so, without a summary.
void close_extraction_for_playback(Vestor& v);

// Closes the file at shut-down without a summary or message.
void close_extraction_file(Vestor& v);

// The summary line appended at the end of an extraction.
std::string extraction_summary(uint32_t accepted, uint32_t total);
