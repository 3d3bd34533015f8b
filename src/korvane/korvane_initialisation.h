// The KORVANE initialisation message 201 and the commands made of it: the position-hold
// initialisation (the position last reported and the initialisation altitude, control word
// 0x000A), cold start control (0x0040) and static navigation (0x0080). The position hold is
// sent by the altitude and navigation validity commands and by the navigation status when the
// receiver falls back to acquisition.
#pragma once

#include <cstdint>

struct Vestor;

constexpr uint16_t kKorvaneInitialisation = 201;
// Control words of message 201 (word 6), one per command made of it.
constexpr unsigned kKorvaneTimeControl = 0x0004;
constexpr unsigned kKorvanePositionControl = 0x000A;
constexpr unsigned kKorvaneResetControl = 0x0010;
constexpr unsigned kKorvaneColdStartControl = 0x0040;
constexpr unsigned kKorvaneStaticNavigationControl = 0x0080;

// In KORVANE binary sends message 201 with the position; in the TALVEX protocols sends nothing.
void send_korvane_position_init(Vestor& v);

// Message 201 of 30 data words with the control word in word 6, prepared in the outgoing
// frame buffer; the caller stores its fields and sends it.
void begin_korvane_initialisation(Vestor& v, unsigned control_word);

// Sends 201 with 0x0040 while cold starts are allowed (the cold start disabled flag is off),
// else with 0.
void send_korvane_cold_start_control(Vestor& v);

// Prepares 201 with 0x0080 while static navigation is on, else with 0, and says which on the
// prompt line; the caller counts and sends it.
void prepare_korvane_static_navigation(Vestor& v);
