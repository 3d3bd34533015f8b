// The broadcast ephemeris, clock and ionosphere/UTC parameters of the GPS navigation message,
// put together satellite by satellite from the subframe words of message 1102 and decoded
// with the message's scale factors (angles in radians, times in seconds).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "files/nav_subframes.h"
#include "files/rinex_state.h"

// What the words of one 1102 completed.
struct SubframeNews {
  std::array<std::optional<GpsEphemeris>, kSubframeChannels> ephemerides{};
  std::optional<GpsIonoUtc> iono_utc;
};

// Takes the two words of every channel; an ephemeris is complete when subframes 1-3 carry
// one issue of data (IODC low bits and both IODEs equal), and news when its issue or toe
// differs from the satellite's last one.
SubframeNews collect_subframes(SubframeCollector& c, const SubframeWords& words);

GpsEphemeris decode_ephemeris(uint16_t prn, const std::array<uint32_t, 10>& sf1,
                              const std::array<uint32_t, 10>& sf2,
                              const std::array<uint32_t, 10>& sf3);
// Subframe 4 page 18 (words 2-9 of the subframe).
GpsIonoUtc decode_iono_utc(const std::array<uint32_t, 10>& sf4);
