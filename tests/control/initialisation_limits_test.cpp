// Initialisation answers no receiver can take are refused, in every protocol: a latitude
// beyond +/-90 degrees, a longitude beyond +/-180, a value that is not a finite number. The
// refusal names the limit and nothing is sent; the limits themselves are accepted.
#include <gtest/gtest.h>

#include "rig/dialog_rig.h"

TEST(InitialisationLimits, AnswersNoReceiverCanTakeAreRefusedAndNothingIsSent) {
  struct Case {
    const char* key;
    std::vector<std::string> answers;  // up to the refused one
    const char* refusal;
  };
  const Case cases[] = {
      {"F2", {"90.000001"}, "LATITUDE MUST BE FROM -90 TO +90 DEG!"},
      {"F2", {"-1e81"}, "LATITUDE MUST BE FROM -90 TO +90 DEG!"},
      {"F2", {"nan"}, "LATITUDE MUST BE A FINITE NUMBER!"},
      {"F2", {"45", "180.5"}, "LONGITUDE MUST BE FROM -180 TO +180 DEG!"},
      {"F2", {"45", "-1e81"}, "LONGITUDE MUST BE FROM -180 TO +180 DEG!"},
      {"F2", {"45", "10", "inf"}, "ALTITUDE MUST BE A FINITE NUMBER!"},
      {"F2", {"45", "10", "0", "-inf"}, "GROUND SPEED MUST BE A FINITE NUMBER!"},
      {"F2", {"45", "10", "0", "0", "nan"}, "TRUE COURSE MUST BE A FINITE NUMBER!"},
      {"F2", {"45", "10", "0", "0", "0", "inf"}, "CLIMB RATE MUST BE A FINITE NUMBER!"},
  };
  for (const char* protocol : {"-C1TB", "-C1KB", "-C1TN", "-C1KN"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(protocol) + " " + c.key + " " + c.answers.back());
      DialogRig rig(protocol);
      rig.dialog(c.key, c.answers);
      EXPECT_TRUE(rig.take_sent_gps().empty());
      EXPECT_EQ(rig.text(43, 1, 78), prompt_line_text(c.refusal));
    }
    // The altitude of F3 (after the two clear questions in TALVEX binary).
    std::vector<std::string> altitude = {"nan"};
    if (std::string(protocol) == "-C1TB") altitude = {"0", "0", "nan"};
    DialogRig rig(protocol);
    rig.dialog("F3", altitude);
    EXPECT_TRUE(rig.take_sent_gps().empty()) << protocol;
    EXPECT_EQ(rig.text(43, 1, 78), prompt_line_text("ALTITUDE MUST BE A FINITE NUMBER!")) << protocol;
    // The ends of the ranges are positions a receiver takes.
    DialogRig edge(protocol);
    edge.dialog("F2", {"-90", "180", "0", "0", "0", "0"});
    EXPECT_FALSE(edge.take_sent_gps().empty()) << protocol;
  }
}
