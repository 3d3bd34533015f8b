// Recording the GPS port's traffic into the capture file: every received and every sent byte,
// once each, in the order handled.
#pragma once

#include <cstdint>
#include <cstdio>

struct Vestor;

// Starts recording into an open capture file (the recording takes ownership of it).
void start_recording(Vestor& v, std::FILE* capture);
// Ends recording and closes the capture file.
void stop_recording(Vestor& v);
// Records one byte sent to the receiver (received bytes are recorded by the port's reader).
void record_sent_byte(Vestor& v, uint8_t byte);
