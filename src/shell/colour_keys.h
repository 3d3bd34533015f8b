// The six screen colours stepped from the keyboard (Alt+F4 ... Alt+F9).
#pragma once

struct Vestor;

enum class ColourSetting {
  MainBackground,
  MainText,
  MainData,
  MenuBackground,
  MenuKey,
  MenuDescription,
};

// Adds 1 to the colour (15 wraps to 0), repaints the screen with menu page 4 and saves
// "vestor.cfg". The version text and the counter table are not repainted.
void step_colour(Vestor& v, ColourSetting which);
