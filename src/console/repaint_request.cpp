/*
 * Passes a repaint request to the shell's callback, if set.
 */
#include "console/repaint_request.h"

#include "vestor.h"

void ask_for_repaint(Vestor& v, Repaint what) {
  if (v.shell.repaint != nullptr) v.shell.repaint(v, what);
}
