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

// Status, test, measurement and configuration-report messages.
void handle_talvex_1040(Vestor& v, FrameView frame);
void handle_talvex_1071(Vestor& v, FrameView frame);
void handle_talvex_1100(Vestor& v, FrameView frame);
void handle_talvex_1102_page(Vestor& v, FrameView frame);
void handle_talvex_1108(Vestor& v, FrameView frame);
void handle_talvex_1110(Vestor& v, FrameView frame);
void handle_talvex_1117(Vestor& v, FrameView frame);
void handle_talvex_1130(Vestor& v, FrameView frame);
void handle_talvex_1135(Vestor& v, FrameView frame);
void handle_talvex_1136(Vestor& v, FrameView frame);
void handle_talvex_1160(Vestor& v, FrameView frame);
void handle_talvex_1170(Vestor& v, FrameView frame);
void handle_talvex_1171(Vestor& v, FrameView frame);
void handle_talvex_1180(Vestor& v, FrameView frame);
void handle_talvex_1190(Vestor& v, FrameView frame);
// The receiver's echo of a command (1200-1331): its option bits into the command's variables.
void handle_command_echo(Vestor& v, FrameView frame);
