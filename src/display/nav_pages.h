// The display pages of the received navigation, channel, satellite and settings messages.
// Each writes its fields beside the data screen's labels.
#pragma once

#include "binproto/nav_records.h"
#include "binproto/word_access.h"

struct Vestor;

void show_message_1000(Vestor& v, const Record1000& rec);
void show_message_1001(Vestor& v, const Record1001& rec);
// 1002 and 1003 take the frame: what their pages show is decoded when painted.
void show_message_1002(Vestor& v, FrameView frame);
void show_message_1003(Vestor& v, FrameView frame);
void show_message_1005(Vestor& v, const Record1005& rec);
void show_message_1009(Vestor& v, const Record1009& rec);
void show_message_1011(Vestor& v, const Record1011& rec);
void show_message_1012(Vestor& v, const Record1012& rec);
