// The command keys of the receiver dialogs: the protocol check, then the branch of the
// selected protocol.
#pragma once

#include "console/receiver_dialog.h"

struct Vestor;

// Checks the dialog's protocol mask (when it has one) and runs the selected protocol's branch.
// A protocol without a branch shows "<KEY NAME>: NOT AVAILABLE IN THIS VERSION". A reset that
// sent its command is followed by the restart handling.
void run_receiver_dialog(Vestor& v, ReceiverDialog dialog);

// The key name of a dialog as the operator sees it ("CTRL+F2 PLATFORM TYPE").
const char* receiver_dialog_key_name(ReceiverDialog dialog);
