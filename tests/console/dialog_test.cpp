// The dialog shape: an answer, or nothing when the operator cancels or leaves the field
// empty, with the prompt line cleared around each question.
#include <gtest/gtest.h>

#include "console/dialog.h"
#include "rig/rig.h"

namespace {

class Dialog : public ::testing::Test {
 protected:
  void SetUp() override { rig.start(); }
  std::string prompt_line() { return rig.text(43, 1, 30); }
  Rig rig;
};

TEST_F(Dialog, AnswerDefaultCancelAndEmpty) {
  rig.press_in_prompt("Enter");
  EXPECT_EQ(ask_int(rig.v, "SATS -> ", 12), std::optional<int16_t>(12));
  EXPECT_EQ(prompt_line(), std::string(30, ' '));

  rig.type("2.5");
  rig.press_in_prompt("Enter");
  EXPECT_EQ(ask_float(rig.v, "ERROR -> ", 10.0f), std::optional<float>(2.5f));

  rig.type("7");
  rig.press_in_prompt("Esc");
  EXPECT_EQ(ask_long(rig.v, "WEEK -> ", 900), std::nullopt);

  rig.press_in_prompt("Enter");  // no default: an empty field
  EXPECT_EQ(ask_hex(rig.v, "MASK -> ", static_cast<uint16_t>(kNoDefaultNumber)), std::nullopt);

  rig.type("y");
  rig.press_in_prompt("Enter");
  EXPECT_EQ(ask_char(rig.v, "STORE (Y,N) -> ", 'N'), std::optional<char>('y'));

  rig.type("ALMANAC.GPS  EXTRA");
  rig.press_in_prompt("Enter");
  EXPECT_EQ(ask_string(rig.v, "FILE -> ", "", 8), std::optional<std::string>("ALMANAC."));
  EXPECT_EQ(rig.keys.queued(), 0u);
}

TEST_F(Dialog, RefusalShowsItsMessageAndWaits) {
  double slept = rig.clock.slept();
  refuse_answer(rig.v, "INVALID RESPONSE!");
  EXPECT_EQ(rig.text(43, 1, 18), "INVALID RESPONSE! ");
  EXPECT_DOUBLE_EQ(rig.clock.slept() - slept, 1.5);
}

}  // namespace
