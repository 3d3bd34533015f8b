// Choosing a message to log by one of its field names (the log control dialog's answer 0).
#pragma once

#include <cstdint>

struct Vestor;

// Asks for a field name and returns the number of the message that carries it, or 0 when the
// operator cancelled. The field-name table is not built yet: until it is, this asks nothing
// and returns 0, which ends the log control dialog with nothing sent.
uint16_t select_message_by_field_name(Vestor& v);
