#include "net/share_link.h"

#include <chrono>
#include <vector>

#include "console/prompt_line.h"
#include "console/startup_notices.h"
#include "console/screen_output.h"
#include "console/timing.h"
#include "serial/uart.h"
#include "vestor.h"

namespace {

constexpr double kLossNoticeSeconds = 1.0;
// Bytes taken from each share client at a time, and the time a main-loop pass may spend
// sending them.
constexpr size_t kCommandBytesPerClient = 256;
constexpr auto kCommandSendBudget = std::chrono::milliseconds(5);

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
  // with the GPS port closed (a playback) they have nowhere to go and are dropped. A bounded
  // number from each client at a time, sent only as fast as the port takes them without a
  // wait and for a bounded time a pass, keep the keys answered however fast clients write;
  // what is left goes on a later pass, before any more is taken.
  NetState& n = v.net;
  if (n.share_commands_sent == n.share_commands.size()) {
    n.share_commands.clear();
    n.share_commands_sent = 0;
    share->take_commands(n.share_commands, kCommandBytesPerClient);
  }
  const auto start = std::chrono::steady_clock::now();
  while (n.share_commands_sent < n.share_commands.size()) {
    uint8_t byte = n.share_commands[n.share_commands_sent];
    if (v.serial.gps.open && !v.shell.playback && v.host.serial.answering(PortSlot::Gps) &&
        !send_byte_now(v, byte))
      break;  // the line is full: the byte waits for the next pass
    ++n.share_commands_sent;
    if (std::chrono::steady_clock::now() - start > kCommandSendBudget) break;
  }

  // A client dropped or refused is told at once: it is rare, and the one it happened to may
  // be looking at the console.
  uint64_t dropped = share->clients_dropped();
  uint64_t refused = share->clients_refused();
  if (dropped != v.net.shown_dropped || refused != v.net.shown_refused) {
    std::string what = refused != v.net.shown_refused
                           ? "ALL " + std::to_string(share->client_count()) +
                                 " PLACES IN USE, NEW CLIENT REFUSED"
                           : "STALLED CLIENT DROPPED FOR A NEW ONE";
    v.net.shown_dropped = dropped;
    v.net.shown_refused = refused;
    show_on_second_prompt_line(v, "SHARE " + share->where() + ": " + what);
    v.serial.device_notice.clear();
    return;
  }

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
