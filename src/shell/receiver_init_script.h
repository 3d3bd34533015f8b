// Ctrl+Alt+G: the receiver initialisation script. "QV02.INI" is sent to the receiver byte for
// byte, three times; after the first the GPS port reopens at 4800 baud and the program
// switches to TALVEX NMEA; both settings files are saved.
#pragma once

struct Vestor;

constexpr const char* kReceiverInitScript = "QV02.INI";

void receiver_init_script(Vestor& v);
