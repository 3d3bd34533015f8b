#include "config/field_name_select.h"

#include "vestor.h"

uint16_t select_message_by_field_name(Vestor&) { return 0; }
