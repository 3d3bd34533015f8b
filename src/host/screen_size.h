// The size of the program's text screen, which every display shows in full.
#pragma once

constexpr int kScreenRows = 43;
constexpr int kScreenCols = 80;
