// The capture byte count field (row 42, column 63): "BYTES: %ld" with the capture file's
// position while recording or playing back.
//
// The loop marks the field after every byte it takes and writes it when the screen can next be
// seen (the screen is presented, a pass finds no byte, a frame or sentence ends, a key is
// handled), so a fast playback does not format the field once per byte; whenever the screen is
// looked at it holds what writing it on every pass would have left.
#pragma once

struct Vestor;

// Marks the field for writing (main loop, after each byte while recording or playing back).
void mark_capture_position(Vestor& v);
// Writes the field now when it is marked.
void show_capture_position(Vestor& v);

// Brings the display up to date: writes a marked capture position, then presents the screen.
void present_screen(Vestor& v);
