// Handlers of received TALVEX messages, one per message number. Each takes the received frame
// copy (words numbered from 1), fills its message record, decodes it and shows its page.
#pragma once

#include "binproto/word_access.h"

struct Vestor;

using TalvexHandler = void (*)(Vestor& v, FrameView frame);

// Navigation, channel, satellite and settings messages.
void handle_talvex_1000(Vestor& v, FrameView frame);
void handle_talvex_1001(Vestor& v, FrameView frame);
void handle_talvex_1002(Vestor& v, FrameView frame);
void handle_talvex_1003(Vestor& v, FrameView frame);
void handle_talvex_1005(Vestor& v, FrameView frame);
void handle_talvex_1007(Vestor& v, FrameView frame);
void handle_talvex_1009(Vestor& v, FrameView frame);
void handle_talvex_1011(Vestor& v, FrameView frame);
void handle_talvex_1012(Vestor& v, FrameView frame);
