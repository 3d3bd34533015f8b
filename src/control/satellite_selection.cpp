#include "control/satellite_selection.h"

void toggle_satellite(CommandDialogState& s, int n) {
  if (n == 0) {
    s.satellite_mask_low = 0xFFFF;
    s.satellite_mask_high = 0xFFFF;
  } else if (n >= 1 && n <= 16) {
    s.satellite_mask_low = static_cast<uint16_t>(s.satellite_mask_low ^ (1u << (n - 1)));
  } else if (n >= 17 && n <= 32) {
    s.satellite_mask_high = static_cast<uint16_t>(s.satellite_mask_high ^ (1u << (n - 17)));
  }
}
