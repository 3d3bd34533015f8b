// The questions of the DGPS CONTROL key, asked in the same words and order in every protocol:
// the 3D part everywhere, then in the KORVANE protocols the 2D part and the RTCM type 5
// setting. Each gives nothing when the operator cancelled one of its questions.
#pragma once

#include <cstdint>
#include <optional>

struct Vestor;

struct Dgps3dAnswers {
  int16_t disable;
  int16_t reset;    // the correction database
  int16_t timeout;  // seconds
};

struct Dgps2dAnswers {
  int16_t disable;
  int16_t timeout;  // seconds, 0 none
};

std::optional<Dgps3dAnswers> ask_3d_dgps(Vestor& v);
// The 2D questions, then the RTCM type 5 setting, kept in the dialog state when answered.
std::optional<Dgps2dAnswers> ask_2d_dgps(Vestor& v);
