// Decoders of the received navigation, channel, satellite and settings messages. Each copies
// its record from the frame (word 8 on, through the frame accessors) and sets the flag
// variables the message carries. Nothing is checked: the pages bound what they show.
#pragma once

#include "binproto/nav_records.h"
#include "binproto/word_access.h"

void decode_message_1000(NavRecords& flags, FrameView frame, Record1000& rec);
void decode_message_1001(NavRecords& flags, FrameView frame, Record1001& rec);
void decode_message_1002(NavRecords& flags, FrameView frame, Record1002& rec);
void decode_message_1003(FrameView frame, Record1003& rec);
void decode_message_1005(NavRecords& flags, FrameView frame, Record1005& rec);
void decode_message_1009(FrameView frame, Record1009& rec);
void decode_message_1011(FrameView frame, Record1011& rec);
void decode_message_1012(NavRecords& flags, FrameView frame, Record1012& rec);
