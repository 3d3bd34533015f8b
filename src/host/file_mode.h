// File permissions beyond what opening a file gives.
#pragma once

#include <cstdio>

// Makes an open file readable and writable by its owner only (mode 0600). False when the
// system refused.
bool restrict_to_owner(std::FILE* f);
