// The frequency-standard dialog (Alt+F, TALVEX binary): stores the receiver's parameters
// (message 1110) or table (1160) into a text file, or loads such a file into message 1310 or
// 1360 and sends it. A store asks the receiver and writes the file when the answer arrives;
// a load reads and checks the whole file first and sends nothing when it is refused.
#pragma once

struct Vestor;

void frequency_standard_dialog(Vestor& v);
