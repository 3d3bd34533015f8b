// The starting inputs of each fuzz target, made by the program itself: frames from the
// receiver simulator, NMEA sentences, terminal key sequences, settings files as the program
// writes them. The fuzzer starts from these; the replay test runs them too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> fuzz_seeds(std::string_view target);
