// Latitude and longitude as degrees, minutes and ten-thousandths of a minute with the
// hemisphere letter, for every protocol's position fields.
#pragma once

#include <cstddef>

// " N51°28.6756'" ('S' below 0): a leading blank, hemisphere, "%2d" degrees, degree sign,
// minutes and fraction, minute sign. Every part is truncated, not rounded.
void format_latitude(double latitude, char* text, std::size_t size);
// "E151°15.0000'" ('W' below 0), three-digit degrees and no leading blank.
void format_longitude(double longitude, char* text, std::size_t size);
// The same texts for a magnitude with the hemisphere letter given as it came (the NMEA pages
// show the letter the sentence carried).
void format_latitude_magnitude(double magnitude, char hemisphere, char* text, std::size_t size);
void format_longitude_magnitude(double magnitude, char hemisphere, char* text, std::size_t size);
