/*
 * Derives UTC defaults from the PC clock, lets the operator correct them and sends the result in
 * each protocol's form. The three senders share ask_utc_time, which does the asking, the year
 * check and the pause, and they send nothing when it gives nothing. Seconds are not asked and go
 * out as 0.
 */
#include "control/time_init.h"

#include <array>
#include <cstdio>

#include "control/dialog_send.h"
#include "console/dialog.h"
#include "console/timing.h"
#include "korvane/korvane_initialisation.h"
#include "korvane/korvane_words.h"
#include "binproto/talvex_words.h"
#include "binproto/word_access.h"
#include "vestor.h"

namespace {

constexpr std::array<int, 12> kMonthDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

UtcDateTime utc_defaults(const LocalDateTime& local, int utc_offset) {
  UtcDateTime t{local.minute, local.hour + utc_offset, local.day, local.month, local.year};
  // 20:30 on 31 December 1999 with offset 5 gives hour 25, so hour 1 of day 32, which rolls over
  // to 1 January 2000.
  if (t.hour > 23) {
    t.hour -= 24;
    ++t.day;
    // A month outside 1-12 is taken as having 31 days, which keeps the index inside the table.
    int month_days = t.month >= 1 && t.month <= 12 ? kMonthDays[static_cast<size_t>(t.month - 1)] : 31;
    if (t.day > month_days) {
      t.day = 1;
      ++t.month;
      if (t.month > 12) {
        t.month = 1;
        ++t.year;
      }
    }
  }
  return t;
}

std::optional<int> accepted_year(int answer) {
  if (answer >= 0 && answer <= 79) return 2000 + answer;
  if (answer >= 80 && answer <= 99) return 1900 + answer;
  if (answer >= 1980 && answer <= 2079) return answer;
  return std::nullopt;
}

std::optional<UtcDateTime> ask_utc_time(Vestor& v) {
  // The clock is read before the first question, so the defaults do not move on while the operator
  // answers.
  LocalDateTime local = v.host.clock.local_time();
  auto offset = ask_int(v, "UTC TIME OFFSET (+/- 0-12 HOURS) -> ", v.config.utc_offset);
  if (!offset) return std::nullopt;
  // Stored at once, so the new offset stays even when a later question is cancelled.
  v.config.utc_offset = *offset;
  UtcDateTime t = utc_defaults(local, *offset);
  struct Question {
    const char* prompt;
    int* value;
  };
  const Question questions[] = {
      {"UTC MINUTES (0-59) -> ", &t.minute}, {"UTC HOUR (0-23) -> ", &t.hour},
      {"UTC DAY (1-31) -> ", &t.day},        {"UTC MONTH (1-12) -> ", &t.month},
      {"UTC YEAR (1980-2079) -> ", &t.year},
  };
  for (const Question& q : questions) {
    auto answer = ask_int(v, q.prompt, static_cast<int16_t>(*q.value));
    if (!answer) return std::nullopt;
    *q.value = *answer;
  }
  // The year is checked after the last question and before the message, so a refused year ends the
  // dialog without announcing an initialisation.
  auto year = accepted_year(t.year);
  if (!year) return std::nullopt;
  t.year = *year;
  show_prompt_message(v, "INITIALIZING RECEIVER TIME");
  delay_seconds(v, 1.0f);
  return t;
}

void talvex_time_init(Vestor& v) {
  auto t = ask_utc_time(v);
  if (!t) return;
  auto& words = v.bin.records.m1200.words;
  words = {};
  // Day, month, year, hour, minutes, seconds (always 0).
  using W = Words1200;
  words[record_word(W::kDay)] = static_cast<uint16_t>(t->day);
  words[record_word(W::kMonth)] = static_cast<uint16_t>(t->month);
  words[record_word(W::kYear)] = static_cast<uint16_t>(t->year);
  words[record_word(W::kHour)] = static_cast<uint16_t>(t->hour);
  words[record_word(W::kMinutes)] = static_cast<uint16_t>(t->minute);
  words[record_word(W::kSeconds)] = 0;
  // Clears validity bits 3-7 that a position initialisation may have left, as the position words
  // are now zero.
  v.bin.options.m1200 = {};
  v.bin.options.m1200[2] = 1;  // the time is valid
  send_dialog_command(v, 1200);
}

void korvane_time_init(Vestor& v) {
  auto t = ask_utc_time(v);
  if (!t) return;
  begin_korvane_initialisation(v, kKorvaneTimeControl);
  // The order must match the six consecutive frame words that start at kHour; the third value is
  // the seconds.
  const int fields[] = {t->hour, t->minute, 0, t->day, t->month, t->year};
  for (int k = 0; k < 6; ++k)
    put_word(static_cast<uint16_t>(fields[k]), v.bin.out_frame, Korvane201Words::kHour + k);
  send_korvane_dialog_frame(v, kKorvaneInitialisation);
}

void nmea_time_init(Vestor& v) {
  auto t = ask_utc_time(v);
  if (!t) return;
  char text[64];
  // 14:05 on 3 July 2024 ends the sentence with "140500,030724".
  std::snprintf(text, sizeof text, "$PTQXINIT,V,,,,,,,,,,,,%02d%02d%02d,%02d%02d%02d", t->hour,
                t->minute, 0, t->day, t->month, t->year % 100);
  send_init_sentence(v, text);
}
