// Recording the GPS port's traffic into the capture file: every received and every sent byte,
// once each, in the order handled.
#pragma once

#include <cstdint>
#include <cstdio>

struct Vestor;
struct CaptureLink;

// Starts recording into an open capture file (the recording takes ownership of it).
void start_recording(Vestor& v, std::FILE* capture);
// Ends recording and closes the capture file.
void stop_recording(Vestor& v);
// Records one byte sent to the receiver (received bytes are recorded by the port's reader).
void record_sent_byte(Vestor& v, uint8_t byte);

// The GPS port's reader, holding `link.lock`, appends a byte it has just stored in the ring.
// In KORVANE NMEA a zero byte is not appended. A failed append detaches the file and marks the
// link failed.
void append_received_byte(CaptureLink& link, uint8_t byte);

// Main loop, once per pass: tells the reader the selected protocol's zero-byte rule.
void capture_housekeeping(Vestor& v);

// While recording: the errno of an append that failed, or with `check_removed` ENOENT when
// the capture file has been removed from its folder; 0 while the recording is sound.
int capture_write_problem(Vestor& v, bool check_removed);
