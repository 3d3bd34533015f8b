// The built-in test, dead-reckoning initialisation and elevation mask commands, and the
// KORVANE binary restart.
#pragma once

struct Vestor;

// F8: message 1300; the results come back in message 1100.
void talvex_built_in_test(Vestor& v);

// F7: the dead-reckoning settings (kept for the run and offered as the next defaults; a
// received 1071 replaces them), then "INITIALIZING DR" and message 1270.
void talvex_dead_reckoning(Vestor& v);

// Ctrl+F8: the elevation mask in degrees, sent in milliradians as message 1212.
void talvex_elevation_mask(Vestor& v);

// KORVANE binary: message 202 asks for the built-in test; message 101 brings the results.
void korvane_built_in_test(Vestor& v);
// KORVANE binary: the mask (-15 to +35 degrees) × 0.2 as a 4-bit code, kept for the satellite
// selection, sent with the satellite masks as message 208.
void korvane_elevation_mask(Vestor& v);
// F11 and Alt+R in KORVANE binary: the counters cleared, then message 201 with control word
// 0x0010; nothing is asked.
void korvane_reset_receiver(Vestor& v);
// TALVEX NMEA: the IBIT sentence (no pause).
void talvex_nmea_built_in_test(Vestor& v);
// The INIT sentence that restarts the receiver (the checksum and line end are added).
constexpr const char* kNmeaRestartSentence = "$PTQXINIT,A,,,,,,,,,,,,,";

// F11 and Alt+R in both NMEA protocols: the counters cleared, then the INIT sentence that
// restarts the receiver, and the pause after an NMEA command.
void nmea_reset_receiver(Vestor& v);
