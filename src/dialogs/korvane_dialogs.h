// The receiver command dialogs as the KORVANE binary protocol carries them out.
#pragma once

#include <span>

#include "console/receiver_dialog.h"

std::span<const DialogBranch> korvane_dialog_branches();
