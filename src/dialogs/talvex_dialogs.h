// The receiver command dialogs as the TALVEX binary protocol carries them out.
#pragma once

#include <span>

#include "console/receiver_dialog.h"

std::span<const DialogBranch> talvex_dialog_branches();

// Ctrl+S: message 1380 with its one word 1. The command has no protocol check, so the branch
// lists of the other protocols can name this function in their Ctrl+S rows.
void send_message_1380(Vestor& v);
