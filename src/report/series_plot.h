// The series picture: the north, east and up offsets against time, one panel each on a
// shared time axis (seconds, minutes or hours from the first fix, across a week's or day's
// end). Where there are more fixes than the panel is wide, each column of the panel draws the
// first, lowest, highest and last offset of the fixes that fall in it, which looks the same
// as drawing them all.
#pragma once

#include <string>
#include <vector>

#include "report/lla_file.h"

std::string series_svg(const std::vector<LlaFix>& fixes, const std::string& title,
                       std::string& error);
