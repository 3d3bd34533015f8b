#include "binproto/talvex_handlers.h"

#include "vestor.h"

// Placeholders until the navigation messages land.
void handle_talvex_1000(Vestor&, FrameView) {}
void handle_talvex_1001(Vestor&, FrameView) {}
void handle_talvex_1002(Vestor&, FrameView) {}
void handle_talvex_1003(Vestor&, FrameView) {}
void handle_talvex_1005(Vestor&, FrameView) {}
void handle_talvex_1007(Vestor&, FrameView) {}
void handle_talvex_1009(Vestor&, FrameView) {}
void handle_talvex_1011(Vestor&, FrameView) {}
void handle_talvex_1012(Vestor&, FrameView) {}
