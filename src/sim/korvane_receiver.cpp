/*
 * Plays the KORVANE side of the receiver: its output for an epoch, and its answers to command
 * frames. A command is acknowledged first and any messages it asks for follow in the same
 * `pending` buffer. Changes to settings are kept in the state behind the link and show in later
 * epochs. Restarts, cold starts and corrections are not carried out here but returned as an effect
 * for the caller to act on.
 */
#include "sim/korvane_receiver.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "binproto/frame_checksum.h"
#include "korvane/korvane_words.h"

namespace {

constexpr uint16_t kKorvaneFlagAck = 0x0800;
constexpr uint16_t kKorvaneFlagNoack = 0x0400;
constexpr uint16_t kResetControl = 0x0010;
constexpr uint16_t kColdStartControl = 0x0040;
constexpr double kDegreesPerMaskStep = 5.0;  // elevation mask code x 5 = degrees

constexpr uint16_t kKorvaneCommands[] = {201, 202, 203, 204, 205, 206, 207, 208,
                                         209, 210, 211, 213, 217};

void append(std::vector<uint8_t>& out, uint16_t number, uint16_t flags,
            const std::vector<uint16_t>& data) {
  std::vector<uint8_t> bytes = encode_binary_frame(number, flags, data);
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Data starts at frame word 6, so word 6 is element 0. A word beyond the end of a short frame
// reads as 0.
uint16_t data_word(const ReadFrame& f, size_t frame_word) {
  size_t i = frame_word - 6;
  return i < f.data.size() ? f.data[i] : 0;
}

void request(const KorvaneSimLink& link, const ReadFrame& f) {
  const SimEpoch& e = link.epoch;
  using W = Korvane213Words;
  switch (data_word(f, W::kKind)) {
    case 111:
      // A bit set in either word turns the ranges on and zero in both turns them off; the next
      // epoch then switches between messages 153 and 103.
      link.korvane.pseudo_ranges =
          (data_word(f, W::kPseudoRanges) | data_word(f, W::kPseudoRanges + 1)) != 0;
      break;
    case 112:
      // One message goes out per channel that has its ephemeris, so there may be none after the
      // acknowledgement.
      for (const SimChannel& ch : e.channels)
        if (ch.status & kChannelEphemeris) append(link.pending, 112, 0, encode_korvane_112(e, ch.prn));
      break;
    case 113:
      append(link.pending, 113, 0, encode_korvane_113());
      break;
    default:
      break;
  }
}

}  // namespace

// The power settings are left alone, so they outlast this call.
void korvane_sim_start(SimKorvane& k) {
  k.cold_reported = false;
  k.announce = true;
  k.pseudo_ranges = false;
}

void append_korvane_epoch(SimKorvane& k, const SimEpoch& e, std::vector<uint8_t>& out) {
  if (k.announce) {
    append(out, 107, 0, encode_korvane_107(e, k.power));
    append(out, 117, 0, encode_korvane_117());
    k.announce = false;
  }
  // The cold flag is offered to the first epoch after a start and to no later one.
  bool cold = !k.cold_reported;
  k.cold_reported = true;
  append(out, k.pseudo_ranges ? 153 : 103, 0, encode_korvane_navigation(e, cold, k.pseudo_ranges));
  if (k.pseudo_ranges) append(out, 111, 0, encode_korvane_111(e));
  append(out, 102, 0, encode_korvane_102(e));
  if (e.type_flags == kTypeDifferential) append(out, 106, 0, encode_korvane_106(e));
}

KorvaneCommandEffect handle_korvane_command(const KorvaneSimLink& link, const ReadFrame& f) {
  bool known = std::find(std::begin(kKorvaneCommands), std::end(kKorvaneCommands), f.number) !=
               std::end(kKorvaneCommands);
  std::vector<uint8_t>& pending = link.pending;
  // An unknown number is refused with an empty frame carrying that same number.
  append(pending, f.number, known ? kKorvaneFlagAck : kKorvaneFlagNoack, {});
  if (!known) return KorvaneCommandEffect::None;
  const SimEpoch& e = link.epoch;
  switch (f.number) {
    case 201:
      // Restart is tested first, so it wins when both bits are set.
      if (data_word(f, Korvane201Words::kControl) & kResetControl)
        return KorvaneCommandEffect::Restart;
      if (data_word(f, Korvane201Words::kControl) & kColdStartControl)
        return KorvaneCommandEffect::ColdStart;
      break;
    case 202:
      append(pending, 101, 0, encode_korvane_101());
      break;
    case 207:
      append(pending, 105, 0, encode_korvane_105(static_cast<uint16_t>(link.sky.count)));
      break;
    case 206:
      // One record per satellite in the sky, matching the count that command 207 reports.
      for (int i = 0; i < link.sky.count; ++i)
        append(pending, 104, 0, encode_korvane_104(e, link.sky.sats[static_cast<size_t>(i)].prn));
      break;
    case 208: {
      using W = Korvane208Words;
      // The mask code is a signed four-bit number in the low half of the high byte. Shifting it up
      // and back down as a signed byte extends its sign: 0x0200 gives 2, and 0x0F00 gives -1.
      int code = static_cast<int8_t>(static_cast<uint8_t>(data_word(f, W::kMask) >> 8) << 4) >> 4;
      // Code 2 is 10 degrees, stored as 174 mrad with the fraction cut off. Negative codes become
      // 0, as the unsigned field could not hold them.
      link.settings.elevation_mask_mrad =
          static_cast<uint16_t>(std::max(0.0, code * kDegreesPerMaskStep) * 17.453292519943297);
      link.settings.selected_satellites =
          data_word(f, W::kSelectionLow) | (uint32_t{data_word(f, W::kSelectionHigh)} << 16);
      break;
    }
    case 210:
      return KorvaneCommandEffect::Correction;
    case 211: {
      SimPowerSettings& p = link.korvane.power;
      // The values are kept as sent, a missing word as 0, and the 107 below reports them back at
      // once.
      p.update_rate_s = data_word(f, Korvane211Words::kRate);
      p.acquisition_timeout_s = data_word(f, Korvane211Words::kAcquisitionTimeout);
      p.low_power_timeout_s = data_word(f, Korvane211Words::kLowPowerTimeout);
      append(pending, 107, 0, encode_korvane_107(e, p));
      break;
    }
    case 213:
      request(link, f);
      break;
    default:
      break;
  }
  return KorvaneCommandEffect::None;
}
