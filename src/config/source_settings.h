// The network source's lines of "vestor.ini", after the COM mapping:
//   RTCM SOURCE ntrip://joe@caster.example:2101/MOUNT
//   NTRIP VERSION 1
// The password stands in the source line only when the user asked to keep it; the file is
// then made readable by its owner only.
#pragma once

#include <cstdio>

struct Vestor;

// Reads the lines anywhere in the file; a missing or unreadable line leaves the RTCM port's
// serial COM number as the source.
void read_source_lines(Vestor& v, std::FILE* f);
void write_source_lines(Vestor& v, std::FILE* f);
