// How a page or a transfer below the shell asks the shell to paint the labels, the menu or the
// whole screen again: through the one answer the shell sets at start-up (ShellState::repaint).
#pragma once

#include "shell/shell_state.h"

struct Vestor;

// Has the shell repaint what is asked; does nothing while the shell has set no answer (a rig
// or bench that never started the shell).
void ask_for_repaint(Vestor& v, Repaint what);
