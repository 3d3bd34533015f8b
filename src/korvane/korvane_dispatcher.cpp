#include "korvane/korvane_dispatcher.h"

#include "vestor.h"

// Placeholder until the KORVANE binary messages land.
void dispatch_korvane_frame(Vestor&, FrameView) {}
