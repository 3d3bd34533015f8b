// The filter status field (row 41, column 63): "FILTER ON" while the last navigation fix
// failed the solution filter.
#pragma once

struct Vestor;

// Writes "FILTER ON" when `on` is non-zero, else nine blanks; nothing while the raw byte view
// is on.
void show_filter_status(Vestor& v, int on);
