// Choosing a message to log by one of its field names (the log control dialog's answer 0):
// the data screen's labels and the TALVEX binary message that carries each.
#pragma once

#include <cstdint>
#include <string_view>

struct Vestor;

// The message carrying the field, compared without regard to case; 0 when no field has the
// name.
int16_t message_for_field_name(std::string_view name);

// Asks "ENTER FIELD NAME FROM ABOVE TO LOG -> " (the name entered last offered again) and
// returns the number of the message that carries it. Returns 0 when the operator cancelled,
// and when the name is not known, which is said on the prompt line: either way the log
// control dialog then ends with nothing sent.
uint16_t select_message_by_field_name(Vestor& v);
