/*
 * Routes a KORVANE frame by its flags and message number. A frame that acknowledges or refuses a
 * command is reported on the screen and goes no further; another is looked up in a sorted table,
 * counted in its row's slot and passed to the row's handler. An acknowledged command 202 starts a
 * wait in which message 101 alone reaches that table. The time tag functions serve the handlers'
 * painting, at once or put off.
 */
#include "korvane/korvane_dispatcher.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "console/prompt_line.h"
#include "console/repaint_request.h"
#include "console/screen_output.h"
#include "console/seen_painting.h"
#include "console/status_fields.h"
#include "counters/counter_lists.h"
#include "counters/counter_table.h"
#include "files/almanac_transfer.h"
#include "korvane/korvane_fields.h"
#include "korvane/korvane_handlers.h"
#include "korvane/korvane_pages.h"
#include "serial/uart.h"
#include "shown/page_text.h"
#include "vestor.h"

namespace {

// Flags word (word 4): bit 11 acknowledges the command numbered in word 2, bit 10 without
// bit 11 refuses it.
constexpr uint16_t kFlagAck = 0x0800;
constexpr uint16_t kFlagNoack = 0x0400;

constexpr uint16_t kBuiltInTestCommand = 202;
constexpr uint16_t kAlmanacUpload = 205;

struct KorvaneDispatchRow {
  uint16_t number;
  KorvaneHandler handler;
  // The message's slot in the counter list, worked out at compile time, so that a counted
  // frame adds 1 in place.
  int counter_slot = korvane_counter_slot(number);
};

// Sorted by message number.
constexpr KorvaneDispatchRow kKorvaneDispatch[] = {
    {101, handle_korvane_101},          {102, handle_korvane_102},
    {103, handle_korvane_103},          {104, handle_korvane_104},
    {105, handle_korvane_105},          {106, handle_korvane_106},
    {107, handle_korvane_107},          {111, handle_korvane_111},
    {112, handle_korvane_112},          {113, handle_korvane_113},
    {117, handle_korvane_117},          {152, handle_korvane_counted_only},
    {153, handle_korvane_153},          {201, handle_korvane_counted_only},
    {202, handle_korvane_counted_only}, {203, handle_korvane_counted_only},
    {204, handle_korvane_counted_only}, {205, handle_korvane_counted_only},
    {206, handle_korvane_counted_only}, {207, handle_korvane_counted_only},
    {208, handle_korvane_counted_only}, {209, handle_korvane_counted_only},
    {210, handle_korvane_counted_only}, {211, handle_korvane_counted_only},
    {213, handle_korvane_counted_only}, {2309, handle_korvane_counted_only},
    {2319, handle_korvane_counted_only},
};

// A negative slot would index outside the counters in dispatch_korvane_frame, so a row without a
// slot stops the build.
static_assert(std::all_of(std::begin(kKorvaneDispatch), std::end(kKorvaneDispatch),
                          [](const KorvaneDispatchRow& r) { return r.counter_slot >= 0; }));
// The binary search in find_row relies on this order. Equal numbers would pass this check, and the
// first of them would be found.
static_assert(std::is_sorted(std::begin(kKorvaneDispatch), std::end(kKorvaneDispatch),
                             [](const KorvaneDispatchRow& a, const KorvaneDispatchRow& b) {
                               return a.number < b.number;
                             }));

// The search gives the first row not below the number, so equality must still be tested: 212 lands
// on the row for 213 and yields null.
const KorvaneDispatchRow* find_row(uint16_t number) {
  auto it = std::lower_bound(std::begin(kKorvaneDispatch), std::end(kKorvaneDispatch), number,
                             [](const KorvaneDispatchRow& r, uint16_t n) { return r.number < n; });
  return (it != std::end(kKorvaneDispatch) && it->number == number) ? &*it : nullptr;
}

// A rejected almanac record goes out again at once as it stands in the outgoing frame buffer.
void resend_almanac_record(Vestor& v) {
  const auto& out = v.bin.out_frame;
  for (int i = 0; i < kKorvaneAlmanacRecordBytes / 2; ++i) {
    uint16_t w = out[static_cast<size_t>(i)];
    send_byte(v, static_cast<uint8_t>(w & 0xFF));
    send_byte(v, static_cast<uint8_t>(w >> 8));
  }
}

// The acknowledge bit is tested first, so it wins when both bits are set. For numbers of up to
// four digits both texts are 10 characters wide, the blanks after ACK covering the end of an
// earlier NOACK.
void acknowledgement(Vestor& v, uint16_t number, uint16_t flags) {
  if (flags & kFlagAck) {
    put_formatted_at(v, 20, 70, "%4d ACK  ", number);
    if (number == kBuiltInTestCommand) {
      restore_main_colours(v);
      v.host.screen.clear();
      show_korvane_bit_template(v);
      v.korvane.bit_wait = true;
    }
    if (number == kAlmanacUpload) almanac_record_acknowledged(v);
    return;
  }
  count_korvane_noack(v);
  put_formatted_at(v, 20, 70, "%4d NOACK", number);
  // Only a record of the upload in progress is sent again.
  if (number == kAlmanacUpload && v.files.almanac_open) resend_almanac_record(v);
}

bool pseudo_range_messages_seen(const Vestor& v) {
  constexpr int kSlots[] = {korvane_counter_slot(153), korvane_counter_slot(2309),
                            korvane_counter_slot(2319)};
  static_assert(kSlots[0] >= 0 && kSlots[1] >= 0 && kSlots[2] >= 0);
  const auto& counters = v.display.korvane;
  return (counters[kSlots[0]] | counters[kSlots[1]] | counters[kSlots[2]]) != 0;
}

}  // namespace

void dispatch_korvane_frame(Vestor& v, FrameView frame) {
  uint16_t number = frame_word(frame, 2);
  uint16_t flags = frame_word(frame, 4);
  if (flags & (kFlagAck | kFlagNoack)) {
    acknowledgement(v, number, flags);
    return;
  }
  // Frames dropped here are neither counted nor handled; acknowledgements were dealt with above
  // and still get through during the wait.
  if (v.korvane.bit_wait && number != 101) return;

  // The collector marks the table for painting after every frame; the built-in test results
  // wait for a key with the table as it stood before them, so they paint it at once.
  if (number == 101) show_counter_table(v);
  // The counters are read before this frame is counted, so this test notices a first 153 only when
  // a later frame gets this far.
  if (!v.shell.korvane_range_header && pseudo_range_messages_seen(v)) {
    v.shell.korvane_range_header = true;
    ask_for_repaint(v, Repaint::Labels);
  }

  const KorvaneDispatchRow* row = find_row(number);
  if (row == nullptr) {
    char text[64];
    std::snprintf(text, sizeof text, "UNSUPPORTED KORVANE BINARY MESSAGE ID %d", number);
    show_prompt_message(v, text);
    return;
  }
  // Counted before the handler runs, so the handler finds its own frame included.
  ++v.display.korvane[static_cast<size_t>(row->counter_slot)];
  row->handler(v, frame);
}

void handle_korvane_counted_only(Vestor&, FrameView) {}

void show_korvane_time_tag(Vestor& v, FrameView frame, int n) {
  put_formatted_at(v, 6, 36, "%8lu ", static_cast<unsigned long>(korvane_long(frame, n)));
}

// A tag takes 8 digits or more plus a blank, so its width is 9, 10 or 11. A narrower tag would not
// cover a wider one's tail: when 5 (width 9) follows an unpainted 1000000000 (width 11), the
// pending fields are painted first, leaving the tail as immediate writing would.
void note_unpainted_time_tag(Vestor& v, FrameView frame, int n) {
  const uint32_t tag = korvane_long(frame, n);
  const int width = tag >= 1000000000u ? 11 : tag >= 100000000u ? 10 : 9;
  if (width < v.korvane.unpainted_time_tag_width) paint_seen_fields(v);
  v.korvane.unpainted_time_tag_width = std::max(v.korvane.unpainted_time_tag_width, width);
}

// Zero is below every width, so the next tag noted does not force a paint.
void korvane_time_tag_painted(Vestor& v) { v.korvane.unpainted_time_tag_width = 0; }
