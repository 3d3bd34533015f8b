/*
 * Supplies the dialog branches for KORVANE binary as a span over a table checked at compile time;
 * the table is empty, so callers get no entries.
 */
#include "korvane/korvane_dialogs.h"

#include <algorithm>
#include <array>

#include "vestor.h"

namespace {

// Sorted by dialog (see branches_sorted).
constexpr std::array<DialogBranch, 0> kBranches{};
static_assert(branches_sorted(kBranches));
static_assert(std::all_of(kBranches.begin(), kBranches.end(),
                          [](const DialogBranch& b) { return b.protocol == KorvaneBinary; }));

}  // namespace

std::span<const DialogBranch> korvane_dialog_branches() { return kBranches; }
