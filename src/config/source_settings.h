// The network source's lines of "vestor.ini", after the COM mapping:
//   RTCM SOURCE ntrip://joe@caster.example:2101/MOUNT
//   NTRIP VERSION 1
//   RTCM ANSWER TIMEOUT 15   seconds for the caster's answer (written when not 15)
//   RTCM STREAM TIMEOUT 30   seconds a stream may bring nothing (written when not 30)
// The password stands in the source line only when the user asked to keep it; the file is
// then made readable by its owner only.
#pragma once

#include <cstdio>

struct Vestor;

// Reads the lines anywhere in the file; a missing or unreadable line leaves the RTCM port's
// serial COM number as the source.
void read_source_lines(Vestor& v, std::FILE* f);
void write_source_lines(Vestor& v, std::FILE* f);
// True when the lines written hold the password: the file is then made owner-only from its
// creation.
bool source_lines_hold_password(const Vestor& v);
