// Painting when seen. A message arriving many times between two looks at the screen (a fast
// playback, a backlog of live data) needs its fields painted only once, from its latest value:
// its handler does everything else for every frame (decoding, counting, extraction, the state
// other messages read), keeps what its fields show in a snapshot in the program's state, and
// hands a painter to `paint_when_seen`. Pending painters run in the order their latest values
// arrived, before anyone reads or changes the screen (the presenter, a prompt, a key's
// command, any other field written at once), so every screen looked at is the one painting
// at once would have left.
//
// A painter may read only its snapshot and what changes through keys (settings, views, the
// menu): keys are handled after the pending painters have run. Each painting of one painter
// must write the same cells (or more); a field whose cells depend on other messages stays
// painted at once.
#pragma once

struct Vestor;

using SeenPainter = void (*)(Vestor& v);

// Marks `painter` to run when the screen is next looked at (at once when painting when seen
// is off). A painter already pending moves to the end of the order.
void paint_when_seen(Vestor& v, SeenPainter painter);

// Runs the pending painters now.
void paint_seen_fields(Vestor& v);
