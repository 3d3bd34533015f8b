// Sending a file to the receiver byte for byte (Alt+S in every protocol, Shift+F7 in TALVEX
// binary): the operator names the file, its bytes go out through the GPS port's transmitter
// (and into the capture file while recording), and Esc stops the transfer.
#pragma once

#include <cstdio>

struct Vestor;

// Asks "SEND FILE NAME -> " (up to 35 characters) and opens the file for reading. Returns the
// open file, or nullptr when the operator cancelled or the file cannot be opened (then
// "COULDN'T OPEN SEND FILE!" with a bell is on the prompt line).
std::FILE* choose_send_file(Vestor& v);

// Sends the open file from where it stands to its end: "SENDING FILE", then "FILE SENT", or
// "SEND INTERRUPTED" when Esc was pressed (other keys pressed meanwhile are discarded) or the
// program was asked to stop, or "COULDN'T READ SEND FILE!" when reading failed. The file is
// not closed here.
void send_file(Vestor& v, std::FILE* file);

// The whole command: choose, send, close.
void send_file_command(Vestor& v);
