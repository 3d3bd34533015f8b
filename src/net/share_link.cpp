#include "net/share_link.h"

#include "console/prompt_line.h"
#include "console/startup_notices.h"
#include "console/screen_output.h"
#include "console/timing.h"
#include "serial/uart.h"
#include "vestor.h"

namespace {

constexpr double kLossNoticeSeconds = 1.0;

void show_on_second_prompt_line(Vestor& v, const std::string& text) {
  TextScreen& s = v.host.screen;
  int row = s.row();
  int col = s.col();
  show_line_message(v, kSecondPromptRow, text);
  s.set_position(row, col);
}

}  // namespace

std::string share_loss_text(const std::string& where, unsigned long long lost) {
  std::string text = "SHARE " + where + ": SLOW CLIENTS LOST " + std::to_string(lost) + " BYTES";
  return text.substr(0, 78);
}

void show_share_place(Vestor& v) {
  if (v.host.share == nullptr) return;
  post_startup_notice(v, "RECEIVER STREAM SHARED ON " + v.host.share->where());
}

void share_housekeeping(Vestor& v) {
  StreamShare* share = v.host.share;
  if (share == nullptr) return;
  // Bytes for the receiver go out as the console's own, recorded in the capture in order;
  // with the GPS port closed (a playback) they have nowhere to go and are dropped.
  for (int byte = share->take_command(); byte >= 0; byte = share->take_command())
    if (v.serial.gps.open && !v.shell.playback) send_byte(v, static_cast<uint8_t>(byte));

  uint64_t lost = share->lost_bytes();
  if (lost == v.net.shown_lost) return;
  double now = wall_clock_seconds(v);
  if (now - v.net.last_share_notice < kLossNoticeSeconds) return;
  v.net.shown_lost = lost;
  v.net.last_share_notice = now;
  show_on_second_prompt_line(v, share_loss_text(share->where(), lost));
  // A port's problem line, if one was showing, is written again over this one on the next
  // pass: a port that does not answer matters more than a slow client.
  v.serial.device_notice.clear();
}
