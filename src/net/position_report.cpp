/*
 * Polled on each pass, it sends the fix as a sentence through the RTCM slot, and paces itself by
 * state kept in NetState.
 */
#include "net/position_report.h"

#include "console/timing.h"
#include "net/gga_sentence.h"
#include "shown/current_fix.h"
#include "vestor.h"

void report_position(Vestor& v) {
  NetState& n = v.net;
  if (n.rtcm_source.kind != SourceKind::Ntrip || !v.serial.rtcm.open) return;
  bool answering = v.host.serial.answering(PortSlot::Rtcm);
  bool new_connection = answering && !n.source_was_answering;
  n.source_was_answering = answering;
  const CurrentFix& fix = current_fix(v);
  if (!answering || !fix.valid) return;
  double now = wall_clock_seconds(v);
  // A new connection skips the wait, since the last report went out before it began.
  if (!new_connection && now - n.last_position_report < kPositionReportSeconds) return;
  for (char c : gga_sentence(fix)) v.host.serial.send(PortSlot::Rtcm, static_cast<uint8_t>(c));
  n.last_position_report = now;
}
