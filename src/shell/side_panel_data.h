// The satellites the panels beside the screen draw, read from what the selected protocol's
// pages keep of the messages they decoded: TALVEX 1003 and 1002, NMEA GSV, GSA and PTQXZCH,
// KORVANE 102 and the navigation message's channel table.
#pragma once

#include "shell/side_panel_state.h"

struct Vestor;

PanelSatellites gather_panel_satellites(const Vestor& v);
