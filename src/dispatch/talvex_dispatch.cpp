#include "dispatch/talvex_dispatch.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

#include "binproto/frame_checksum.h"
#include "binproto/frame_send.h"
#include "binproto/message_encode.h"
#include "binproto/talvex_words.h"
#include "console/prompt_line.h"
#include "console/screen_output.h"
#include "console/seen_painting.h"
#include "console/text_format.h"
#include "counters/counter_lists.h"
#include "dispatch/talvex_handlers.h"
#include "files/nav_subframes.h"
#include "files/rinex_extraction.h"
#include "files/svd_extraction.h"
#include "shown/nav_solution_fields.h"
#include "vestor.h"

namespace {

constexpr uint16_t kFlagOrdinary = 0x0400;
constexpr uint16_t kFlagAck = 0x0200;
constexpr uint16_t kFlagNack = 0x0100;
constexpr uint16_t kDisconnectFlags = 0x8700;

// Words 1-7 (header and time tag) plus K record words from word 8 on.
constexpr int from_word_8(int k) { return 7 + k; }

void measurement_or_disconnect(Vestor& v, FrameView frame);

// What the dispatcher does for every row, before the handler: the acknowledgement test, the
// filters, the time tag at row 6 column 36 (words 6-7), and for 1000 and 1001 the UTC countdown.
// The handler is given the received frame copy cut to `frame_words` words: words 1-7 and the
// K words from word 8 on that its record mirrors, so it copies its record from word 8, decodes it
// and shows its page; it never sees words past its record (they read as 0 through the
// accessors). After the handler the dispatcher adds 1 to the message's counter when `counted`
// is set, and for 1108 sets the UTC countdown to 2. A row whose counting depends on what the
// handler does (1102) counts for itself.
struct TalvexDispatchRow {
  uint16_t number;
  int frame_words;
  TalvexHandler handler;
  bool counted;
};

// Sorted by message number. Later messages add their rows here.
constexpr TalvexDispatchRow kTalvexDispatch[] = {
    {1000, from_word_8(47), handle_talvex_1000, true},
    {1001, from_word_8(46), handle_talvex_1001, true},
    {1002, from_word_8(43), handle_talvex_1002, true},
    {1003, from_word_8(43), handle_talvex_1003, true},
    {1005, from_word_8(17), handle_talvex_1005, true},
    {1007, from_word_8(146), handle_talvex_1007, true},
    {1009, from_word_8(14), handle_talvex_1009, true},
    {1011, from_word_8(51), handle_talvex_1011, true},
    {1012, from_word_8(14), handle_talvex_1012, true},
    {1040, from_word_8(417), handle_talvex_1040, true},
    {1071, from_word_8(9), handle_talvex_1071, true},
    {1100, from_word_8(12), handle_talvex_1100, true},
    {1102, from_word_8(245), measurement_or_disconnect, false},
    {1108, from_word_8(13), handle_talvex_1108, true},
    {1110, from_word_8(14), handle_talvex_1110, true},
    {1117, 9, handle_talvex_1117, true},  // words 8-9
    {1130, from_word_8(13), handle_talvex_1130, true},
    {1135, 9, handle_talvex_1135, true},  // word 8 and the identifier word 9
    {1136, from_word_8(10), handle_talvex_1136, true},
    {1160, from_word_8(262), handle_talvex_1160, true},
    {1170, from_word_8(4), handle_talvex_1170, true},
    {1171, from_word_8(4), handle_talvex_1171, true},
    {1180, 6, handle_talvex_1180, true},  // word 6 only
    {1190, from_word_8(5), handle_talvex_1190, true},
    // The receiver's echoes of the commands.
    {1200, from_word_8(21), handle_command_echo, true},
    {1208, from_word_8(11), handle_command_echo, true},
    {1210, from_word_8(14), handle_command_echo, true},
    {1211, 9, handle_command_echo, true},
    {1212, 9, handle_command_echo, true},
    {1213, from_word_8(4), handle_command_echo, true},
    {1214, from_word_8(3), handle_command_echo, true},
    {1216, from_word_8(3), handle_command_echo, true},
    {1217, from_word_8(7), handle_command_echo, true},
    {1219, from_word_8(6), handle_command_echo, true},
    {1220, 9, handle_command_echo, true},
    {1300, 9, handle_command_echo, true},
    {1303, 9, handle_command_echo, true},
    {1310, from_word_8(14), handle_command_echo, true},
    {1330, from_word_8(14), handle_command_echo, true},
    {1331, from_word_8(3), handle_command_echo, true},
};

static_assert(std::is_sorted(std::begin(kTalvexDispatch), std::end(kTalvexDispatch),
                             [](const TalvexDispatchRow& a, const TalvexDispatchRow& b) {
                               return a.number < b.number;
                             }));
static_assert(std::all_of(std::begin(kTalvexDispatch), std::end(kTalvexDispatch),
                          [](const TalvexDispatchRow& r) {
                            return r.frame_words > 0 && r.frame_words <= kFrameMaxWords;
                          }));

// The row of each message number from the first row's on (-1: none): a frame's row is looked
// up at once, without the mispredicted branches of a search through a stream of mixed numbers.
constexpr uint16_t kFirstNumber = std::begin(kTalvexDispatch)->number;
constexpr size_t kNumberSpan = (std::end(kTalvexDispatch) - 1)->number - kFirstNumber + 1u;
constexpr auto kRowOf = [] {
  std::array<int8_t, kNumberSpan> row{};
  row.fill(-1);
  for (size_t i = 0; i < std::size(kTalvexDispatch); ++i)
    row[kTalvexDispatch[i].number - kFirstNumber] = static_cast<int8_t>(i);
  return row;
}();
static_assert(std::size(kTalvexDispatch) <= 127);

// The counter slot of each row, so that a counted frame adds 1 to its counter in place.
constexpr auto kCounterOf = [] {
  std::array<int8_t, std::size(kTalvexDispatch)> slot{};
  for (size_t i = 0; i < std::size(kTalvexDispatch); ++i)
    slot[i] = static_cast<int8_t>(talvex_counter_slot(kTalvexDispatch[i].number));
  return slot;
}();
static_assert([] {
  for (size_t i = 0; i < std::size(kTalvexDispatch); ++i)
    if (kTalvexDispatch[i].counted && kCounterOf[i] < 0) return false;
  return true;
}(), "every counted message has a counter");

// The row of a message number, or -1.
int row_of(uint16_t number) {
  size_t k = static_cast<size_t>(number) - kFirstNumber;
  if (number < kFirstNumber || k >= kNumberSpan) return -1;
  return kRowOf[k];
}

// Message 1102 is shown and counted when its page is enabled; otherwise the receiver is told to
// stop sending it with a header-only disconnect frame, and it is not counted.
void measurement_or_disconnect(Vestor& v, FrameView frame) {
  if (v.shell.page_1102_enabled) {
    // The navigation words go to an "SVD" extraction before the page is shown (or, with fast
    // extract, not shown).
    if (extracting(v, "SVD")) extract_subframes(v, decode_subframe_words(frame));
    if (extracting(v, kRinexMessageId)) rinex_take_1102(v, frame);
    handle_talvex_1102_page(v, frame);
    count_talvex_frame(v, 1102);
    return;
  }
  auto& copy = v.bin.frame_copy;
  copy[0] = kFrameSync;
  copy[1] = 1102;
  copy[2] = 0;
  copy[3] = kDisconnectFlags;
  std::copy_n(copy.begin(), 7, v.bin.out_frame.begin());
  send_binary_message(v);
}

void show_acknowledgement(Vestor& v, uint16_t number, uint16_t flags) {
  char text[24];
  format_text(text, sizeof text, (flags & kFlagAck) ? "%4d  ACK " : "%4d NACK ", number);
  put_text_at(v, text, 20, 70);
}

// The field is blanked to the ten columns of the largest tag, so a long tag leaves no digits
// behind a shorter one.
void paint_time_tag(Vestor& v) {
  constexpr int kTagColumns = 10;
  char text[24];
  format_text(text, sizeof text, "%8lu", static_cast<unsigned long>(v.pages.seen_time_tag));
  char field[24];
  format_text(field, sizeof field, "%-*s", kTagColumns, text);
  put_text_at(v, field, 6, 36);
}

// The time tag is the frame's first two data words. A frame with fewer has none (its words 6
// and 7 would be its data checksum or what an earlier frame left in the copy, as in the bytes
// this program sent, played back from a capture), and the field keeps the last tag.
void show_time_tag(Vestor& v, FrameView frame) {
  if (frame[2] < 2) return;
  uint32_t tag = 0;
  get_long(tag, frame, OutputWords::kTimeTag);
  v.pages.seen_time_tag = tag;
  paint_when_seen(v, paint_time_tag);
}

}  // namespace

int dispatch_talvex_frame(Vestor& v) {
  BinprotoState& s = v.bin;
  FrameView frame(s.frame_copy);
  uint16_t number = frame[1];
  uint16_t flags = frame[3];

  if ((flags & (kFlagAck | kFlagNack)) != 0 && (flags & kFlagOrdinary) == 0) {
    show_acknowledgement(v, number, flags);
    return 1;
  }
  if (s.bit_wait && number != 1100) return 1;
  if (s.fast_extract && number != 1102) return 1;

  show_time_tag(v, frame);

  const int i = row_of(number);
  if (i < 0) {
    show_unsupported_message(v, number);
    return 0;
  }
  const TalvexDispatchRow& row = kTalvexDispatch[static_cast<size_t>(i)];

  if ((number == 1000 || number == 1001) && v.pages.utc_seen) {
    if (v.pages.utc_countdown == 0)
      v.pages.utc_seen = false;
    else
      --v.pages.utc_countdown;
  }
  if ((number == 1000 || number == 1011) && extracting(v, kRinexMessageId))
    rinex_note_frame(v, number, frame.first(static_cast<size_t>(row.frame_words)));
  row.handler(v, frame.first(static_cast<size_t>(row.frame_words)));
  if (row.counted) {
    // unsigned: wraps to 0 after 4,294,967,295, as every counter does
    ++v.display.talvex[static_cast<size_t>(kCounterOf[static_cast<size_t>(i)])];
  }
  if (number == 1108) v.pages.utc_countdown = 2;
  return 1;
}
