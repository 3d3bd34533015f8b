// The command keys of the receiver dialogs: the protocol check, then the branch of the
// selected protocol.
#pragma once

#include "console/receiver_dialog.h"

struct Vestor;

// Checks the dialog's protocol mask (when it has one) and runs the selected protocol's branch.
// Every protocol the check lets through has a branch (a test holds every dialog to it). A
// reset that sent its command is followed by the restart handling.
void run_receiver_dialog(Vestor& v, ReceiverDialog dialog);

// The protocol mask a dialog checks first (0: none), and the branch a protocol runs for it
// (nullptr: none).
uint16_t receiver_dialog_protocols(ReceiverDialog dialog);
const DialogBranch* find_receiver_dialog_branch(ReceiverDialog dialog, ProtocolMode protocol);

// The key name of a dialog as the operator sees it ("CTRL+F2 PLATFORM TYPE").
const char* receiver_dialog_key_name(ReceiverDialog dialog);
