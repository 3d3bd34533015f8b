// The handling every receiver restart shares.
#pragma once

struct Vestor;

// What every receiver restart is followed by (F11, Alt+R, the watchdog): a new run start time,
// the menu area blanked while the counter table shows, the screen repainted,
// "RESTARTING RECEIVER", the receive ring emptied (and the frame or sentence being collected
// dropped with it) and a one-second pause.
void restart_handling(Vestor& v);
