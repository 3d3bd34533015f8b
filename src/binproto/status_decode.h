// Decoders of the received status, test and measurement messages, and of the receiver's echoes
// of the commands (1200-1331). Each reads the frame through the accessors, fills its record and
// sets the variables the message carries. Nothing is range-checked: the pages bound what they
// show.
#pragma once

#include "binproto/message_records.h"
#include "binproto/nav_records.h"
#include "binproto/status_records.h"
#include "binproto/word_access.h"

void decode_message_1071(MessageRecords& records, FrameView frame);
void decode_message_1100(FrameView frame, Record1100& rec);
void decode_message_1102(FrameView frame, Record1102& rec);
void decode_message_1108(FrameView frame, Record1108& rec);
void decode_message_1117(FrameView frame, Record1117& rec);
void decode_message_1130(FrameView frame, Record1130& rec);
void decode_message_1135(StatusFlags& flags, FrameView frame);
void decode_message_1136(StatusFlags& flags, FrameView frame, Record1136& rec);
void decode_message_1170(StatusFlags& flags, FrameView frame, Record1170& rec);
void decode_message_1171(StatusFlags& flags, FrameView frame, Record1171& rec);
void decode_message_1190(FrameView frame, Record1190& rec);

// The echo of command `number`: the option bits of its word 7 into the variables its encoder
// reads (for 1217 the two solution-validity flags). Numbers whose echo keeps nothing are
// accepted and change nothing.
void decode_command_echo(OptionBits& options, NavRecords& nav, FrameView frame, uint16_t number);
