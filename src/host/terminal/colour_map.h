// How the 16 PC text colours and 16 backgrounds show on a terminal with 16 or more colours,
// with only 8, or with none.
#pragma once

// Colour indexes of the terminal (0-7 the basic colours black, red, green, yellow, blue,
// magenta, cyan, white; 8-15 their bright forms) and the attributes to add.
struct TerminalColour {
  int fg = 7;
  int bg = 0;
  bool bold = false;
  bool reverse = false;
  bool operator==(const TerminalColour&) const = default;
};

// Maps a PC text colour and background (0-15 each) for a terminal with `colours` colours.
// With 16 or more every colour has its own index. With 8, bright text becomes bold basic
// text and bright backgrounds their basic colour; when that folds text and background onto
// one colour although they differ on the PC, the text turns black or white, whichever
// stands out, so it stays readable. Without colours, text on a background brighter than
// itself shows in reverse video.
TerminalColour map_pc_colour(int fg, int bg, int colours);
