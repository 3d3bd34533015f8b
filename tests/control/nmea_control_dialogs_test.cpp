// The initialisation, reset, built-in test and port dialogs in both NMEA protocols: keys and
// answers in, the sentences on the wire (checksum, CR and LF) out.
#include <gtest/gtest.h>

#include "control/position_init.h"
#include "rig/dialog_rig.h"

namespace {

std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace

TEST(NmeaControlDialogs, EachDialogSendsItsSentence) {
  // The rig's clock reads 01:46 on 9 September 2001, local time, on a machine that keeps UTC:
  // the UTC offset starts at 0.
  struct Case {
    const char* protocol;
    const char* key;
    std::vector<std::string> answers;
    std::string sent;  // empty: nothing
  };
  const std::string kReset = "$PTQXINIT,A,,,,,,,,,,,,,*56\r\n";
  const Case cases[] = {
      {"-C1TN", "F1", {"", "", "", "", "", ""}, "$PTQXINIT,V,,,,,,,,,,,,014600,090901*43\r\n"},
      {"-C1KN", "F1", {"0", "30", "23", "31", "12", "5"},
       "$PTQXINIT,V,,,,,,,,,,,,233000,311205*47\r\n"},
      {"-C1KN", "F1", {"0", "30", "23", "31", "12", "150"}, ""},
      {"-C1TN", "F2", {"-33.5", "151.25", "100", "10", "90", "-3"},
       "$PTQXINIT,V,,,3330.000,S,15115.000,E,100.000000,10.000000,M,90.000000,T,,*6B\r\n"},
      {"-C1KN", "F2", {"-33.5", "Esc"}, ""},
      {"-C1KN", "F3", {"250.5"}, "$PTQXINIT,V,,,,,,,250.500000,,,,,,*5D\r\n"},
      {"-C1TN", "F3", {"250.5"}, "$PTQXINIT,V,,,,,,,250.500000,,,,,,*5D\r\n"},
      {"-C1TN", "F11", {}, kReset},
      {"-C1KN", "M-r", {}, kReset},
      {"-C1TN", "F8", {}, "$PTQXIBIT,*37\r\n"},
      {"-C1KN", "F8", {}, ""},  // refused: not in KORVANE NMEA
      {"-C1KN", "S-F1", {"4800", "e", "8", "1"}, "$PTQXICOM,,,4800,E,1,8,*69\r\n"},
      {"-C1KN", "S-F1", {"", "", "", ""}, "$PTQXICOM,,,9600,N,1,8,*61\r\n"},
      {"-C1KN", "S-F1", {"19200", "N", "8", "1"}, ""},
      {"-C1TN", "S-F1", {}, ""},  // refused: the receiver's ports are not set in TALVEX NMEA
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.protocol) + " " + c.key + " " +
                 (c.answers.empty() ? "" : c.answers[0]));
    DialogRig rig(c.protocol);
    rig.dialog(c.key, c.answers);
    EXPECT_EQ(rig.take_sent_gps(), bytes(c.sent));
  }
}

TEST(NmeaControlDialogs, PositionFieldsInDegreesAndMinutes) {
  struct Case {
    double latitude, longitude;
    const char* fields;
  };
  const Case cases[] = {
      {-33.5, 151.25, "3330.000,S,15115.000,E"},
      {51.477928, -0.001454, "5128.676,N,00000.087,W"},
      {0.0, 0.0, "0000.000,N,00000.000,E"},
      {89.99999, -179.99999, "8959.999,N,17959.999,W"},
  };
  for (const Case& c : cases) EXPECT_EQ(nmea_position_fields(c.latitude, c.longitude), c.fields);
}

TEST(NmeaControlDialogs, HugeAnswersAreCutToTheSendBuffer) {
  DialogRig rig("-C1TN");
  rig.dialog("F2", {"0", "0", "1e300", "1e300", "1e300", "0"});
  std::vector<uint8_t> sent = rig.take_sent_gps();
  std::string text(sent.begin(), sent.end());
  EXPECT_EQ(text.rfind("$PTQXINIT,V,,,", 0), 0u) << text;
  EXPECT_LE(text.size(), 80u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST(NmeaControlDialogs, ResetRunsTheRestartHandling) {
  DialogRig rig("-C1TN");
  rig.dialog("F11", {});
  EXPECT_EQ(rig.text(43, 1, 19), "RESTARTING RECEIVER");
}
