// The NMEA command keys through the keyboard: the questions of each dialog, the sentence it
// sends byte for byte (or nothing when cancelled or refused) and the counter it counts in.
#include <gtest/gtest.h>

#include "nmea_test_sentences.h"

namespace {

// Presses command keys in a running rig and compares the bytes that leave the GPS port with the
// sentence expected. The constructor runs the main loop once and throws away what was sent while
// the port opened, so that key() returns just what its own key caused. key() hands over the key
// and its answers first and then runs the loop, which lets the dialog find each answer waiting.
// Answers still queued afterwards mean that the dialog asked fewer questions than the case
// expects. The tests then look at the counters, the prompt line and the screen of the same rig.
struct DialogRig : NmeaRig {
  explicit DialogRig(const char* protocol) : NmeaRig({protocol}) {
    run();  // the GPS port opens
    take_sent_gps();
  }
  // Presses the key, answers its questions (an empty answer takes the default), and returns
  // what was sent.
  std::string key(std::string_view name, std::initializer_list<std::string_view> answers) {
    press(name);
    for (std::string_view a : answers) {
      // "Esc" stands for the key itself, not for three typed letters, and so cancels the question
      // it meets.
      if (a == "Esc")
        press_in_prompt("Esc");
      else
        answer(a);
    }
    run();
    std::vector<uint8_t> sent = take_sent_gps();
    return std::string(sent.begin(), sent.end());
  }
};

// One key press with its whole outcome. `sent` leaves out the '$', the checksum and CR LF, which
// nmea() adds.
struct DialogCase {
  const char* what;
  const char* protocol;
  const char* key;
  std::initializer_list<std::string_view> answers;
  std::string sent;  // the body; empty: nothing sent
  const char* counter;
};

}  // namespace

TEST(NmeaDialogs, TableOfCommandKeys) {
  // Typed letters go out in upper case, and an empty answer takes the default: RMC with two empty
  // answers on KORVANE gives "PTQXLOG,RMC,A,1". A value outside the choices sends nothing, as
  // trigger "X" shows. In the timed case "gga", "d", "y", "t", "5", "2" becomes GGA, V, T, 5, 2;
  // the "y" only leads to the timing questions and has no field of its own.
  const DialogCase cases[] = {
      {"query", "-C1TN", "S-F4", {"gga"}, "IIGPQ,GGA", "Q"},
      {"query, KORVANE", "-C1KN", "S-F4", {"ZDA"}, "IIGPQ,ZDA", "Q"},
      {"query cancelled", "-C1TN", "S-F4", {"Esc"}, "", "Q"},
      {"log connect, no timing", "-C1TN", "S-F3", {"GGA", "C", ""}, "PTQXILOG,GGA,A,,,", "LOG"},
      {"log disconnect, timed", "-C1TN", "S-F3", {"gga", "d", "y", "t", "5", "2"},
       "PTQXILOG,GGA,V,T,5,2", "LOG"},
      {"log no change, on update", "-C1TN", "S-F3", {"RMC", "", "Y", "U"}, "PTQXILOG,RMC,,U,0,0",
       "LOG"},
      {"log all off", "-C1TN", "S-F3", {"???"}, "PTQXILOG,???,V,,,", "LOG"},
      {"log other trigger", "-C1TN", "S-F3", {"GGA", "C", "Y", "X"}, "", "LOG"},
      {"log cancelled at the offset", "-C1TN", "S-F3", {"GGA", "C", "Y", "T", "5", "Esc"}, "",
       "LOG"},
      {"KORVANE log all off", "-C1KN", "S-F3", {"???", "A", "5"}, "PTQXLOG,???,V,", "LOG"},
      {"KORVANE log", "-C1KN", "S-F3", {"gsv", "v", "2"}, "PTQXLOG,GSV,V,2", "LOG"},
      {"KORVANE log defaults", "-C1KN", "S-F3", {"RMC", "", ""}, "PTQXLOG,RMC,A,1", "LOG"},
      {"free sentence", "-C1TN", "S-F5", {"a"}, "A", "GEN"},
      {"free sentence, KORVANE", "-C1KN", "S-F5", {"ptqxrid,1"}, "PTQXRID,1", "GEN"},
      {"factory test reset", "-C1TN", "F6", {}, "PTQXFTST,RES,FTST", "FTST"},
      {"receiver protocol switch", "-C1TN", "S-F2", {}, "PTQXIPRO,0,XBIN", "IPRO"},
      {"DGPS control, KORVANE", "-C1KN", "C-F10", {"", "", "", "", "", ""},
       "PTQXIDGP,A,A,90,A,45,1", "IDGP"},
      {"DGPS control answers", "-C1KN", "C-F10", {"1", "0", "30", "1", "0", "2"},
       "PTQXIDGP,V,V,30,V,0,2", "IDGP"},
      {"DGPS control, TALVEX: nothing", "-C1TN", "C-F10", {"", "", ""}, "", "IDGP"},
      {"nav validity, TALVEX: nothing", "-C1TN", "C-F1", {}, "", "INIT"},
      {"nav validity, KORVANE, 3 SV", "-C1KN", "C-F1", {"1"}, "PTQXINIT,V,A,,,,,,,,,,,,", "INIT"},
      {"nav validity, KORVANE", "-C1KN", "C-F1", {""}, "PTQXINIT,V,V,,,,,,,,,,,,", "INIT"},
  };
  for (const DialogCase& c : cases) {
    DialogRig rig(c.protocol);
    std::string sent = rig.key(c.key, c.answers);
    // The empty case is kept away from nmea(), which would wrap even an empty body in a '$' and
    // line end.
    EXPECT_EQ(sent, c.sent.empty() ? "" : nmea(c.sent)) << c.what;
    // The counter goes up with a sentence sent, so a cancelled or refused dialog must leave it at
    // 0.
    EXPECT_EQ(rig.count(c.counter), c.sent.empty() ? 0u : 1u) << c.what;
    // Matters most where nothing is sent: DGPS control on TALVEX must still use up its three
    // answers.
    EXPECT_EQ(rig.keys.queued(), 0u) << c.what << ": every answer was asked for";
  }
}

TEST(NmeaDialogs, DefaultLogSetOfEachFamily) {
  DialogRig talvex("-C1TN");
  std::string sent = talvex.key("S-F6", {});
  // Compared as one text, so the order of the six sentences counts as well as their content.
  EXPECT_EQ(sent, nmea("PTQXILOG,RID,A,T,0,0") + nmea("PTQXILOG,GGA,A,T,1,0") +
                      nmea("PTQXILOG,GSA,A,T,1,0") + nmea("PTQXILOG,GSV,A,T,2,0") +
                      nmea("PTQXILOG,RMC,A,T,1,0") + nmea("PTQXILOG,ZCH,A,T,1,0"));
  // The default set on TALVEX counts under ILOG, although a single log request from S-F3 counts
  // under LOG. KORVANE uses LOG for both.
  EXPECT_EQ(talvex.count("ILOG"), 6u);
  EXPECT_EQ(talvex.count("LOG"), 0u);
  DialogRig korvane("-C1KN");
  sent = korvane.key("S-F6", {});
  // 21 bytes are one whole sentence: '$', 15 for the body, '*' with two digits, CR and LF.
  EXPECT_EQ(sent.substr(0, 21), nmea("PTQXLOG,GLL,A,1"));
  EXPECT_EQ(korvane.count("LOG"), 6u);
}

TEST(NmeaDialogs, MessagesAfterSendingAndRefusals) {
  DialogRig rig("-C1TN");
  rig.key("S-F2", {});
  EXPECT_EQ(rig.prompt().substr(0, 46), "RECEIVER MESSAGE PROTOCOL SET TO TALVEX BINARY");
  EXPECT_EQ(rig.text(20, 70, 9), "NMEA SENT");
  DialogRig korvane("-C1KN");
  // F6 sends a sentence on TALVEX, so this refusal comes from the protocol and not from the key.
  EXPECT_EQ(korvane.key("F6", {}), "");
  EXPECT_EQ(korvane.prompt().substr(0, 51), "COMMAND NOT SUPPORTED WITH CURRENT MESSAGE PROTOCOL");
  DialogRig binary("-C1TB");
  EXPECT_EQ(binary.key("S-F5", {}), "");
  EXPECT_EQ(binary.prompt().substr(0, 51), "COMMAND NOT SUPPORTED WITH CURRENT MESSAGE PROTOCOL");
}

TEST(NmeaDialogs, RawByteViewIsClearedBeforeAQuery) {
  DialogRig rig("-C1TN");
  rig.press("t");  // the raw byte view
  rig.run();
  // Left without an end, so the bytes are on the screen through the raw view and not as a
  // sentence.
  rig.feed_gps({'$', 'G', 'P'});
  rig.run();
  // Stops the test if the view shows nothing, because the blanks checked below would then prove
  // nothing.
  ASSERT_EQ(rig.text(1, 1, 3), "$GP");
  rig.key("S-F4", {"GGA"});
  EXPECT_EQ(rig.text(1, 1, 3), "   ");
  // Clearing the view must not use up the key: the query still goes out.
  EXPECT_EQ(rig.count("Q"), 1u);
}
