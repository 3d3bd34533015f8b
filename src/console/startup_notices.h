// Start-up notices: what a start has to say on the second prompt line (a settings file put
// aside, a datum refused, the share's place, a port that cannot open) is shown there one after
// the other, each for at least five seconds or until a key, while the loop decodes and paints
// as usual. The device line of the ports waits until the last has had its time.
#pragma once

#include <string>

struct Vestor;

constexpr double kStartupNoticeSeconds = 5.0;

// Shows the notice on row 42 at once when none is showing, else after those before it. The
// text position is left where it was.
void post_startup_notice(Vestor& v, const std::string& text);

// Once a pass, before a waiting key is handled: the notice showing gives way to the next one
// when it has had its time or a key is waiting; after the last, its row is cleared.
void step_startup_notices(Vestor& v);

// True while a notice holds row 42.
bool startup_notice_showing(const Vestor& v);
