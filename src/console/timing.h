// Waiting and the timer tick count.
#pragma once

#include <cstdint>

struct Vestor;

// Waits s seconds by the wall clock; bytes keep arriving in the rings meanwhile.
void delay_seconds(Vestor& v, float s);
// The PC timer tick count since midnight (about 18.2 a second).
uint32_t read_tick_count(Vestor& v);
// The wall clock as seconds + 0.001 x milliseconds.
double wall_clock_seconds(Vestor& v);
