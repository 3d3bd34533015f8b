// The counter table: list order, zero rows skipped, wrap at 2^32, the common rows under every
// list, the screen bound, and the commands that show it.
#include "counters/counter_table.h"

#include <gtest/gtest.h>

#include "console/timing.h"
#include "counters/counter_lists.h"
#include "rig/rig.h"
#include "shell/screen_layout.h"

namespace {

// The table is not drawn while the menu is shown, so every test here starts with the menu area
// cleared and the flag down.
struct TableRig : Rig {
  TableRig() {
    start();
    clear_menu_area(v);
    v.shell.menu_shown = false;
    clear_menu_area(v);  // as the N key does over the start-up menu
    // The elapsed time counts from this moment. Without it the 2.5 seconds a test adds to the
    // clock would not show as 2.500.
    v.shell.run_start_time = wall_clock_seconds(v);
  }
  // A row of the table covers columns 62 to 78: the name at the left, the count ending in column
  // 78.
  std::string line(int row) { return text(row, 62, 17); }
};

}  // namespace

// The counters are raised in the order QUERY, 1002, 1000 and must still appear as 1000, 1002,
// QUERY. The rows close up, so counters at zero between them leave no gap.
TEST(CounterTable, ShowsNonZeroCountersInListOrder) {
  TableRig rig;
  count_talvex_query(rig.v);
  count_talvex_message(rig.v, 1002);
  for (int i = 0; i < 12; ++i) count_talvex_message(rig.v, 1000);
  rig.clock.advance(2.5);
  show_counter_table(rig.v);
  EXPECT_EQ(rig.text(1, 62, 16), "DTIME      2.500");
  EXPECT_EQ(rig.line(3), "1000           12");
  EXPECT_EQ(rig.line(4), "1002            1");
  EXPECT_EQ(rig.line(5), "QUERY           1");
  EXPECT_EQ(rig.line(6), std::string(17, ' '));
  // The name and the count have different colours, and the output colour is left at that of the
  // data for whatever is written next.
  EXPECT_EQ(rig.cell(3, 62).fg, rig.v.config.colours.main_text);
  EXPECT_EQ(rig.cell(3, 78).fg, rig.v.config.colours.main_data);
  EXPECT_EQ(rig.screen.text_color(), rig.v.config.colours.main_data);
}

// Either flag alone has to stop the drawing, so each is tried on a rig of its own with a counter
// that would otherwise show.
TEST(CounterTable, WritesNothingWhileTheMenuIsShownOrTheRawViewIsOn) {
  for (int which = 0; which < 2; ++which) {
    TableRig rig;
    count_talvex_message(rig.v, 1000);
    (which == 0 ? rig.v.shell.menu_shown : rig.v.shell.raw_byte_view) = true;
    // Comparing the whole screen also catches writes outside the table.
    std::string before = rig.dump();
    show_counter_table(rig.v);
    EXPECT_EQ(rig.dump(), before);
  }
}

// The counters are unsigned 32-bit: 4294967295 plus one is 0, and a counter at 0 has no row. 1003
// therefore moves up to row 3, over the text of 1000.
TEST(CounterTable, CounterWrapsToZeroAndLeavesTheTable) {
  TableRig rig;
  *talvex_counter(rig.v.display, 1000) = 4294967295u;
  count_talvex_message(rig.v, 1003);
  show_counter_table(rig.v);
  EXPECT_EQ(rig.line(3), "1000   4294967295");
  count_talvex_message(rig.v, 1000);
  EXPECT_EQ(*talvex_counter(rig.v.display, 1000), 0u);
  show_counter_table(rig.v);
  EXPECT_EQ(rig.line(3), "1003            1");
}

// Messages are counted whatever protocol is selected; the selection only decides which list is
// drawn. GGA is counted under the binary protocol and shows up once NMEA is chosen, while HCSUM
// follows both lists.
TEST(CounterTable, CommonRowsFollowTheSelectedList) {
  TableRig rig;
  rig.v.shell.protocol = KorvaneBinary;
  count_korvane_message(rig.v, 2319);
  count_nmea(rig.v, "GGA");
  rig.v.display.hcsum = 3;
  show_counter_table(rig.v);
  EXPECT_EQ(rig.line(3), "2319            1");
  EXPECT_EQ(rig.line(4), "HCSUM           3");

  rig.v.shell.protocol = TalvexNmea;
  show_counter_table(rig.v);
  EXPECT_EQ(rig.line(3), "GGA             1");
  EXPECT_EQ(rig.line(4), "HCSUM           3");
}

// A counter can exist without having a row. Such a counter is found through its number and zeroed
// with the others, but drawing passes over it.
TEST(CounterTable, RowlessCountersAreCountedAndClearedButNeverShown) {
  TableRig rig;
  count_talvex_message(rig.v, 1180);
  count_talvex_message(rig.v, 1221);
  count_talvex_message(rig.v, 4242);  // no counter: ignored
  EXPECT_EQ(*talvex_counter(rig.v.display, 1180), 1u);
  EXPECT_EQ(*talvex_counter(rig.v.display, 1221), 1u);
  show_counter_table(rig.v);
  EXPECT_EQ(rig.line(3), std::string(17, ' '));
  clear_message_counters(rig.v);
  EXPECT_EQ(*talvex_counter(rig.v.display, 1180), 0u);
}

// With every counter set there are more rows than the area holds. The list breaks off after 1300
// in the last row, so the four common counters that come after it are not reached. Writing further
// would run into the status rows.
TEST(CounterTable, StopsAboveTheStatusRowsWhenEveryCounterIsSet) {
  TableRig rig;
  rig.v.display.talvex.fill(1);
  rig.v.display.hcsum = rig.v.display.dcsum = rig.v.display.bufov = rig.v.display.syner = 1;
  show_counter_table(rig.v);
  // DTIME still stands in row 1, which it would have left had the screen scrolled.
  EXPECT_EQ(rig.text(1, 62, 5), "DTIME");  // nothing scrolled
  EXPECT_EQ(rig.line(3), "1000            1");
  EXPECT_EQ(rig.line(kCounterTableLastRow), "1300            1");
  EXPECT_EQ(rig.line(kCounterTableLastRow + 1), std::string(17, ' '));
}

// F12 is pressed with the menu up, so it has to take the menu away as well as zero the counters.
// The 100 seconds are there to prove that the elapsed time starts again from 0.000.
TEST(CounterTable, ResetCountersShowsOnlyTheFreshElapsedTime) {
  TableRig rig;
  rig.v.shell.menu_shown = true;
  rig.v.shell.overflow_count = 4;
  for (int i = 0; i < 5; ++i) count_talvex_message(rig.v, 1000 + i);
  rig.v.display.bufov = 2;
  rig.clock.advance(100);
  rig.press("F12");
  rig.run();
  EXPECT_FALSE(rig.v.shell.menu_shown);
  EXPECT_EQ(rig.text(1, 61, 19), " DTIME      0.000  ");
  for (int row = 2; row <= 18; ++row) EXPECT_EQ(rig.text(row, 61, 19), std::string(19, ' '));
  EXPECT_EQ(rig.v.display.bufov, 0u);
  // The shell's own overflow count survives the reset, although the BUFOV counter of the table
  // goes to 0.
  EXPECT_EQ(rig.v.shell.overflow_count, 4u);
}

// Every numbered row is found by its own number, and a number without a row by none.
TEST(CounterLists, EachTalvexNumberFindsItsOwnSlot) {
  DisplayState d;
  for (size_t i = 0; i < kTalvexCounterRows.size(); ++i) {
    int n = kTalvexCounterRows[i].number;
    // Rows with number 0 stand for counters that have no message number, so they cannot be looked
    // up this way.
    if (n == 0) continue;
    EXPECT_EQ(talvex_counter(d, n), &d.talvex[i]) << n;
  }
  // These numbers lie below, between and above the numbered rows. 0 is among them because it must
  // not match the rows that merely carry 0 as their number.
  for (int n : {-1, 0, 999, 1004, 1332, 1381, 1399, 1400, 65535})
    EXPECT_EQ(talvex_counter(d, n), nullptr) << n;
}
