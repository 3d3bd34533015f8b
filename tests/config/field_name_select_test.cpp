// Choosing a message to log by field name: names found in any case (blanks inside kept), a
// name not found said on the prompt line, a cancel, and the last name offered again.
#include <gtest/gtest.h>

#include <string>

#include "config/field_name_select.h"
#include "rig/rig.h"

TEST(FieldNameSelect, TableLookup) {
  struct Case {
    const char* name;
    int16_t message;
  };
  for (const Case& c : {Case{"lat", 1000}, Case{"Lat", 1000}, Case{"LAT", 1000}, Case{"CB", 1000},
                        Case{"CH", 1002}, Case{"GSEP", 1000}, Case{"GPSNSEC", 1000},
                        Case{"m", 1000}, Case{"pseudo range", 1102}, Case{"UTC TIME", 1108},
                        Case{"PORT2", 1130}, Case{"XSV", 1012}, Case{"AGE", 1005},
                        Case{"", 0}, Case{"LATI", 0}, Case{"UTC", 0}})
    EXPECT_EQ(message_for_field_name(c.name), c.message) << c.name;
}

TEST(FieldNameSelect, AskedOnThePromptLine) {
  Rig rig;
  rig.start();
  rig.run();
  rig.answer("  utc time ");
  EXPECT_EQ(select_message_by_field_name(rig.v), 1108);

  rig.answer("LATT");
  EXPECT_EQ(select_message_by_field_name(rig.v), 0);
  EXPECT_EQ(rig.text(43, 1, 63),
            "FIELD NAME LATT NOT RECOGNIZED, CHECK SPELLING AND TRY AGAIN!  ");

  // The name entered last is offered again; Enter takes it, Esc cancels.
  rig.answer("csw2");
  EXPECT_EQ(select_message_by_field_name(rig.v), 1102);
  rig.press_in_prompt("Enter");
  EXPECT_EQ(select_message_by_field_name(rig.v), 1102);
  rig.press_in_prompt("Esc");
  EXPECT_EQ(select_message_by_field_name(rig.v), 0);
  EXPECT_EQ(rig.text(43, 1, 10), std::string(10, ' '));
}
