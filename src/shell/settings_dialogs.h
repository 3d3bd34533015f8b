// The program's own settings from the keyboard: the lab serial ports (Alt+F1), their interrupt
// lines (Alt+I), the reference position (Alt+F3) and the solution filter thresholds (F). Each
// saves its settings file when its questions were answered; a cancel keeps what was already
// accepted in memory and saves nothing.
#pragma once

struct Vestor;

void lab_ports_dialog(Vestor& v);
void irq_dialog(Vestor& v);
void reference_position_dialog(Vestor& v);
void solution_filter_dialog(Vestor& v);
