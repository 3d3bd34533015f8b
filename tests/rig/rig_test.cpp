// The rig's first use: a whole program with a fake screen, text written through the program's
// text service, a key pressed, and the screen read back.
#include "rig/rig.h"

#include <gtest/gtest.h>

#include "console/prompt_line.h"
#include "console/screen_output.h"

TEST(Rig, WritesTextAndReadsItBack) {
  Rig rig;
  rig.start();
  put_text_at(rig.v, "HELLO", 20, 62);
  show_prompt_message(rig.v, "MESSAGE ON THE PROMPT LINE");
  EXPECT_EQ(rig.text(20, 62, 5), "HELLO");
  EXPECT_EQ(rig.text(43, 1, 26), "MESSAGE ON THE PROMPT LINE");
  rig.press("q");
  rig.run();
  EXPECT_TRUE(rig.v.shell.quit);
}
