// The receiver command dialogs as the NMEA (TALVEX NMEA and KORVANE NMEA) protocol carries them out.
#pragma once

#include <span>

#include "console/receiver_dialog.h"

std::span<const DialogBranch> nmea_dialog_branches();
