#include "nmea/nmea_dialogs.h"

#include <algorithm>
#include <array>

#include "vestor.h"

namespace {

// TALVEX NMEA has no navigation validity settings: the key asks and sends nothing.
void asks_nothing(Vestor&) {}

// Sorted by dialog, then protocol (see branches_sorted); rows for TalvexNmea and KorvaneNmea.
constexpr auto kBranches = std::to_array<DialogBranch>({
    {ReceiverDialog::NavValidity, TalvexNmea, asks_nothing},
});
static_assert(branches_sorted(kBranches));
static_assert(std::all_of(kBranches.begin(), kBranches.end(),
                          [](const DialogBranch& b) { return is_nmea_protocol(b.protocol); }));

}  // namespace

std::span<const DialogBranch> nmea_dialog_branches() { return kBranches; }
