// The RTCM source as the rest of the program sees it: the RTCM port's slot, opened on the
// serial device of its COM number or on a network source, whose bytes land in the RTCM
// receive ring either way.
#pragma once

#include <string>

struct Vestor;

bool rtcm_source_is_network(const Vestor& v);
// True when corrections have somewhere to come from: a network source, or an RTCM COM
// number with a base address.
bool rtcm_source_set(const Vestor& v);

// Opens the RTCM port's slot on the network source (the caller has closed it).
void open_network_source(Vestor& v);

// The text the prompt line shows for an opened network source, at most `width` characters
// and never the password: "RTCM: ntrip://joe@caster:2101/MOUNT".
std::string network_source_label(const Vestor& v, size_t width);
