/*
 * Edits the two satellite masks kept in the dialog state and sends them together with the kept
 * elevation mask code, so each KORVANE message 208 carries both settings whichever one was
 * changed.
 */
#include "control/satellite_selection.h"

#include "binproto/frame_send.h"
#include "binproto/word_access.h"
#include "control/dialog_send.h"
#include "korvane/korvane_words.h"
#include "vestor.h"

void toggle_satellite(CommandDialogState& s, int n) {
  if (n == 0) {
    s.satellite_mask_low = 0xFFFF;
    s.satellite_mask_high = 0xFFFF;
  } else if (n >= 1 && n <= 16) {
    // Satellite 5 flips bit 4, so 0xFFFF becomes 0xFFEF.
    s.satellite_mask_low = static_cast<uint16_t>(s.satellite_mask_low ^ (1u << (n - 1)));
  } else if (n >= 17 && n <= 32) {
    s.satellite_mask_high = static_cast<uint16_t>(s.satellite_mask_high ^ (1u << (n - 17)));
  }
}

void send_korvane_satellite_masks(Vestor& v) {
  using W = Korvane208Words;
  begin_binary_frame(v, 208, W::kFrameWords);
  FrameSpan f = v.bin.out_frame;
  // The & 0x0F stops a negative code's sign bits from filling the high byte: -3 becomes 0xD and
  // the word 0x0D03.
  put_word(static_cast<uint16_t>(3 | ((v.korvane.elevation_mask_code & 0x0F) << 8)), f, W::kMask);
  put_word(v.dialogs.satellite_mask_low, f, W::kSelectionLow);
  put_word(v.dialogs.satellite_mask_high, f, W::kSelectionHigh);
  send_korvane_dialog_frame(v, 208);
}
