// Waiting and the timer tick count.
#pragma once

#include <cstdint>

struct Vestor;

// Waits s seconds by the wall clock; bytes keep arriving in the rings meanwhile.
void delay_seconds(Vestor& v, float s);
// The inter-message delay: waits s seconds like delay_seconds, but ends as soon as a key is
// waiting (it is handled next) or, with live data, the GPS receive ring is more than half full.
// A wait looks at the keyboard and the ring every kWaitSliceSeconds.
void wait_between_messages(Vestor& v, float s);
constexpr double kWaitSliceSeconds = 0.002;
// The PC timer tick count since midnight (about 18.2 a second).
uint32_t read_tick_count(Vestor& v);
// The wall clock as seconds + 0.001 x milliseconds.
double wall_clock_seconds(Vestor& v);
