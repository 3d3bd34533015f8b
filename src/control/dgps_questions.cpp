/*
 * Asks the DGPS questions one by one and returns the answers together, or nothing as soon as one
 * is cancelled, so the later ones are not asked.
 */
#include "control/dgps_questions.h"

#include "console/dialog.h"
#include "vestor.h"

std::optional<Dgps3dAnswers> ask_3d_dgps(Vestor& v) {
  auto disable = ask_int(v, "3D DGPS DISABLE (0=N, 1=Y) -> ", 0);
  if (!disable) return {};
  auto reset = ask_int(v, "3D DGPS DATABASE RESET (0=N, 1=Y) -> ", 1);
  if (!reset) return {};
  auto timeout = ask_int(v, "3D DGPS CORRECTIONS TIMEOUT (SEC) -> ", 90);
  if (!timeout) return {};
  return Dgps3dAnswers{*disable, *reset, *timeout};
}

std::optional<Dgps2dAnswers> ask_2d_dgps(Vestor& v) {
  auto disable = ask_int(v, "2D DGPS DISABLE (0=N, 1=Y) -> ", 0);
  if (!disable) return {};
  auto timeout = ask_int(v, "2D DPGS CORRECTIONS TIMEOUT (SEC, 0=NONE) -> ", 45);
  if (!timeout) return {};
  auto type5 = ask_int(v, "RTCM TYPE 5 MSG ENABLE (NONE=0, 2.0=1, 2.1=2) -> ", 1);
  if (!type5) return {};
  // Stored only after the last question is answered: a cancel leaves the earlier type 5 setting in
  // place.
  v.dialogs.rtcm_type5 = *type5;
  return Dgps2dAnswers{*disable, *timeout};
}
