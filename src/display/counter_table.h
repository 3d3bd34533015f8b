// The message counter table shown in the menu area.
#pragma once

struct Vestor;

void show_counter_table(Vestor& v);
void clear_message_counters(Vestor& v);
