// The check most receiver commands start with: is the selected protocol one they speak?
#pragma once

#include <cstdint>

struct Vestor;

constexpr const char* kNotSupportedMessage = "COMMAND NOT SUPPORTED WITH CURRENT MESSAGE PROTOCOL";

// True when the selected protocol's bit is in `mask`. Otherwise shows the not-supported
// message with two bells, waits a second and returns false (a mask of 0 always refuses).
bool require_protocol(Vestor& v, uint16_t mask);
