// Messages on the prompt lines with over-long arguments and with control bytes of received
// data: every one stays in columns 1-78 of its row, and the screen neither wraps nor scrolls.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "nmea/nmea_test_sentences.h"
#include "rig/rig.h"

namespace {

struct MessageCase {
  const char* what;
  std::vector<std::string> args;
  std::function<void(Rig&)> cause;
  int row;             // where the message is
  std::string starts;  // how it starts there
  int col = 1;
};

const std::string kLongName = std::string(59, 'N') + ".TXT";  // 63, the longest name taken

void feed(Rig& rig, const std::string& bytes) {
  rig.feed_gps(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  rig.run();
}

void open_long_extraction(Rig& rig) {
  rig.press("x");
  rig.answer("LLA");
  rig.answer("N");
  rig.answer(kLongName);
  rig.run();
}

}  // namespace

TEST(MessageLines, NoMessageRunsPastColumn78OrScrollsTheScreen) {
  const MessageCase cases[] = {
      {"extraction file opened", {"-C1TB"}, open_long_extraction, 43,
       "XTRACT DESTINATION FILE IS NNNN"},
      {"extraction file refused",
       {"-C1TB"},
       [](Rig& rig) {
         rig.press("x");
         rig.answer("LLA");
         rig.answer("N");
         rig.answer("nofolder/" + kLongName.substr(9));
         rig.run();
       },
       43, "COULDN'T OPEN FILE nofolder/NNNN"},
      {"extraction file closed by a playback",
       {"-C1TB"},
       [](Rig& rig) {
         open_long_extraction(rig);
         rig.write_file("cap.dat", "");
         rig.press("r");
         rig.answer("cap.dat");
         rig.run();
       },
       43, "CLOSING XTRACT DESTINATION FILE NNNN"},
      {"receiver error report with a long address",
       {"-C1TN"},
       [](Rig& rig) { feed(rig, nmea("PTQXERR,2,17," + std::string(120, 'F'))); },
       42, "ERR MSG: CLASS: TRAP NUMBER: 17 ADDRESS: FFFF"},
      // Kept by the NMEA sentence fuzz target: two LFs inside an error report.
      {"receiver error report with line feeds",
       {"-C1TN"},
       [](Rig& rig) { feed(rig, "\n$PTQXERR,,,\n\n\r\n"); },
       42, "ERR MSG: CLASS: USER MODE EXCEPTION NUMBER: 0 ADDRESS:   "},
      {"network correction source with a long mount point",
       {"-C1TB", "--rtcm=ntrip://caster.example:2101/" + std::string(70, 'M')},
       [](Rig& rig) { rig.run(); },
       43, "RTCM: ntrip://caster.example:2101/MMMM", 31},
      {"sentence echo", {"-C1TN"}, [](Rig& rig) { feed(rig, nmea("GPTXT," + std::string(120, 'T'))); },
       43, "$GPTXT,TTTT"},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    ASSERT_EQ(rig.start(c.args), 0);
    rig.run();
    const std::string row1 = rig.text(1, 1, 60);  // columns 61-80 take the counter table
    c.cause(rig);
    EXPECT_EQ(rig.text(c.row, c.col, static_cast<int>(c.starts.size())), c.starts) << rig.dump();
    EXPECT_EQ(rig.text(1, 1, 60), row1) << "the screen scrolled\n" << rig.dump();
    EXPECT_EQ(rig.screen.scroll_count(), 0u);
    for (int row : {42, 43}) EXPECT_EQ(rig.text(row, 79, 2), "  ") << "row " << row << "\n" << rig.dump();
  }
}
