// The receiver command dialogs as the TALVEX binary protocol carries them out.
#pragma once

#include <span>

#include "console/receiver_dialog.h"

std::span<const DialogBranch> talvex_dialog_branches();
