// The decoding steps of the navigation, channel, satellite and settings messages: which bits
// reach which flag variables.
#include "binproto/nav_decode.h"

#include <gtest/gtest.h>

#include <string>

#include "rig/test_frame.h"

namespace {

// Bits outside the flag fields are set in the test words, so a decoder that tests a whole word
// instead of one bit fails.
TEST(NavDecode, SolutionFlagsTakeOnlyTheirBits) {
  NavRecords flags;
  Record1000 r1000{};
  // The low five bits of 0xFFE1 are 00001, which is a alone. The low four bits of 0xFFF8 are 1000,
  // which is w alone.
  decode_message_1000(flags, TestFrame(1000, 49).word(10, 0xFFE1).word(11, 0xFFF8).words(), r1000);
  EXPECT_EQ(flags.invalid.a, 1);
  EXPECT_EQ(flags.invalid.d + flags.invalid.n + flags.invalid.h + flags.invalid.v, 0);
  EXPECT_EQ(flags.type.w, 1);
  EXPECT_EQ(flags.type.p + flags.type.a + flags.type.d, 0);
  // The record keeps the word as received, unmasked; the split into flags goes to the navigation
  // records.
  EXPECT_EQ(r1000.header.invalid_bits, 0xFFE1);

  // 1001 carries no W: the last 1000's W stays, whatever bit 3 of its word 11 holds.
  Record1001 r1001{};
  decode_message_1001(flags, TestFrame(1001, 48).word(10, 0x0010).word(11, 0x0007).words(), r1001);
  EXPECT_EQ(flags.type.w, 1);
  EXPECT_EQ(flags.type.p + flags.type.a + flags.type.d, 3);
  EXPECT_EQ(flags.invalid.a, 0);
  EXPECT_EQ(flags.invalid.v, 1);
  // An all-zero 1000 clears W, so the 1001 after it, with bit 3 set, can show that it does not set
  // W either.
  decode_message_1000(flags, TestFrame(1000, 49).words(), r1000);
  decode_message_1001(flags, TestFrame(1001, 48).word(11, 0x0008).words(), r1001);
  EXPECT_EQ(flags.type.w, 0);
}

TEST(NavDecode, SolutionFieldsSignedAndTwoWordValues) {
  NavRecords flags;
  Record1000 r{};
  // 604799 is the last second of a week and needs more than 16 bits. The negative values check
  // sign extension, from two words for the latitude and from one for the geoidal separation.
  decode_message_1000(flags, TestFrame(1000, 49).longword(15, 604799).longword(27, -1)
                                 .word(33, -5).longword(53, 0x12345678).words(), r);
  EXPECT_EQ(r.header.gps_seconds, 604799u);
  EXPECT_EQ(r.latitude, -1);
  EXPECT_EQ(r.geoidal_separation, -5);
  EXPECT_EQ(r.errors.clock_drift_sigma, 0x12345678);
}

TEST(NavDecode, ShortFrameReadsNothingPastItsEnd) {
  NavRecords flags;
  Record1000 r{};
  // The frame ends long before words 53 and 54, where the clock drift sigma lies, so that field
  // keeps the zero it was initialised with.
  decode_message_1000(flags, TestFrame(1000, 6).word(8, 9).words(), r);
  EXPECT_EQ(r.header.sequence, 9);
  EXPECT_EQ(r.errors.clock_drift_sigma, 0);
}

TEST(NavDecode, ChannelFlags) {
  NavRecords flags;
  Record1002 r{};
  // Channels lie three words apart, so the twelfth is at 15 + 3 * 11 = 48. From bit 0 up the flags
  // are u, e, v, c: 0x5 sets u and v, 0xA sets e and c.
  decode_message_1002(flags, TestFrame(1002, 45).word(15, 0xFFF5).word(48, 0x000A).words(), r);
  EXPECT_EQ(flags.channel[0].u, 1);
  EXPECT_EQ(flags.channel[0].e, 0);
  EXPECT_EQ(flags.channel[0].v, 1);
  EXPECT_EQ(flags.channel[0].c, 0);
  EXPECT_EQ(flags.channel[11].u, 0);
  EXPECT_EQ(flags.channel[11].e, 1);
  EXPECT_EQ(flags.channel[11].c, 1);
}

TEST(NavDecode, DifferentialEntries) {
  NavRecords flags;
  Record1005 r{};
  // Each of the twelve entries is one word, 13 to 24, with the satellite in bits 0 to 5 and seven
  // flags in bits 6 to 12. 0x1FC5 is satellite 5 with all seven flags. 0xE03F is satellite 63 with
  // none, as bits 13 to 15 belong to no flag.
  decode_message_1005(flags, TestFrame(1005, 19).word(9, 0xFFFE).word(13, 0x1FC5)
                                 .word(24, 0xE03F).words(), r);
  EXPECT_EQ(flags.differential_health, 0);
  EXPECT_EQ(flags.differential_disabled, 1);
  const DifferentialEntry& all = flags.differential[0];
  EXPECT_EQ(all.satellite, 5);
  EXPECT_EQ(all.e + all.c + all.u + all.l + all.r + all.t + all.i, 7);
  const DifferentialEntry& none = flags.differential[11];
  EXPECT_EQ(none.satellite, 63);
  EXPECT_EQ(none.e + none.c + none.u + none.l + none.r + none.t + none.i, 0);
}

TEST(NavDecode, SettingsFlags) {
  NavRecords flags;
  Record1012 r{};
  // Word 9 alternates set and clear bits, so a flag read from its neighbour's bit shows. Words 13
  // and 14 form a 32-bit selection: 0xFFFE leaves out index 0, and bit 15 of the second word is
  // index 31.
  decode_message_1012(flags, TestFrame(1012, 16).word(9, 0x0055).word(13, 0xFFFE)
                                 .word(14, 0x8000).word(15, 0x0002).words(), r);
  EXPECT_EQ(flags.satellite_selected[0], 0);
  for (int n = 1; n < 16; ++n) EXPECT_EQ(flags.satellite_selected[static_cast<size_t>(n)], 1) << n;
  for (int n = 16; n < 31; ++n) EXPECT_EQ(flags.satellite_selected[static_cast<size_t>(n)], 0) << n;
  EXPECT_EQ(flags.satellite_selected[31], 1);
  const EnableFlags& e = flags.enable;
  EXPECT_EQ(e.w, 1);
  EXPECT_EQ(e.c, 0);
  EXPECT_EQ(e.d, 1);
  EXPECT_EQ(e.a, 0);
  EXPECT_EQ(e.s, 1);
  EXPECT_EQ(e.p, 0);
  EXPECT_EQ(e.l, 1);
  EXPECT_EQ(flags.validity_a, 0);
  EXPECT_EQ(flags.validity_d, 1);
}

TEST(NavDecode, IdentificationTextsLowByteFirstBackToBack) {
  Record1011 r{};
  decode_message_1011(TestFrame(1011, 53).text(9, "12", 2).text(19, "V3.01X", 6)
                          .text(48, "ZY", 2).words(), r);
  EXPECT_EQ(std::string(r.channels), "12");
  EXPECT_EQ(std::string(r.software_version), "V3.01X");
  // The texts start ten words, or 20 characters, apart, so word 48 holds the last two characters
  // of this one. They are read by index because the words before them were left unset.
  EXPECT_EQ(r.software_options[18], 'Z');
  EXPECT_EQ(r.software_options[19], 'Y');
}

}  // namespace
