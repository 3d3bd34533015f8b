#include "display/counter_table.h"

#include "vestor.h"

// Placeholder until the counters land.
void show_counter_table(Vestor&) {}
void clear_message_counters(Vestor&) {}
