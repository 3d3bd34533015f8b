// What a start says on row 42 stays there to be read: each notice for five seconds or until a
// key, one after the other, with the device line of the ports after the last, while the
// received data is decoded and painted as usual.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rig/rig.h"
#include "sim/capture_generation.h"

namespace {

std::string trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace

TEST(StartupNotices, EachIsShownInTurnForFiveSecondsOrUntilAKey) {
  Rig rig;
  // Two things to say: a vestor.ini that does not parse, and a datum the table does not hold.
  rig.write_file("vestor.cfg",
                 "DATA TYPE 4\nDATUM NUMBER 250\nUTC OFFSET 7\nSPD UNITS 0\n"
                 "COLORS 10 15 0 14 15 10\nLAT 51.477928 LON -0.001454 ALT 45.900000\n"
                 "FILTERS STATMASK FFFF FOM 5 QUALITY 1 SATS 3 PDOP 6.000000 HDOP 6.000000 "
                 "VDOP 6.000000");
  rig.write_file("vestor.ini", "garbage");
  const std::string unreadable = "vestor.ini UNREADABLE: DEFAULTS USED, OLD FILE KEPT AS vestor.ini.bad";
  const std::string datum = "DATUM NUMBER 250 OF vestor.cfg IS NOT IN THE DATUM TABLE: WGS-84 USED";
  ASSERT_EQ(rig.start(), 0);
  rig.serial.set_missing(PortSlot::Gps, true, "No such device");  // a device line to say
  rig.run();
  const double shown_at = rig.clock.wall_seconds();
  EXPECT_EQ(trimmed(rig.row(42)), unreadable);

  // Received data is decoded and painted meanwhile (each frame waits the delay between
  // messages, which the clock counts).
  const std::string time_field = rig.text(2, 31, 13);
  rig.serial.set_missing(PortSlot::Gps, false);
  rig.feed_gps(generate_capture_bytes(SimOptions{}, 2));
  rig.run();
  rig.serial.set_missing(PortSlot::Gps, true, "No such device");
  EXPECT_NE(rig.text(2, 31, 13), time_field);
  const double waited = rig.clock.wall_seconds() - shown_at;
  ASSERT_LT(waited, 4.0);
  rig.clock.advance(4.9 - waited);
  rig.run();
  EXPECT_EQ(trimmed(rig.row(42)), unreadable);

  rig.clock.advance(0.2);
  rig.run();
  EXPECT_EQ(trimmed(rig.row(42)), datum);

  rig.press("n");  // a key: the notice has been read
  rig.run();
  EXPECT_EQ(rig.text(42, 1, 9), "GPS PORT ") << "the device line after the last notice\n"
                                             << rig.dump();
}
