// The program's side of the share: where it is, shown once at start-up; bytes that clients
// wrote for the receiver (with --share-commands), sent on the GPS port as the console's own;
// and the bytes slow clients lost, told on the second prompt line.
#pragma once

#include <string>

struct Vestor;

// "RECEIVER STREAM SHARED ON /dev/pts/7" on the second prompt line; nothing without a share.
void show_share_place(Vestor& v);

// Once per main-loop pass.
void share_housekeeping(Vestor& v);

// The line telling the bytes that slow clients lost so far, at most 78 characters.
std::string share_loss_text(const std::string& where, unsigned long long lost);
