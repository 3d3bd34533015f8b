// The program and the simulated receiver wired together in the rig.
#pragma once

#include <vector>

#include "rig/rig.h"
#include "sim/receiver_sim.h"

// One simulated second at a time: the receiver's output into the GPS port, the program's
// passes, the program's bytes back to the receiver, and the rig's clock moved on.
inline void run_with_receiver(Rig& rig, SimReceiver& sim, int seconds) {
  std::vector<uint8_t> out;
  for (int s = 0; s < seconds; ++s) {
    out.clear();
    sim_step_to(sim, sim.now + 1.0, out);
    rig.feed_gps(out);
    rig.run();
    std::vector<uint8_t> sent = rig.take_sent_gps();
    sim_receive(sim, sent);
    rig.clock.advance(1.0);
  }
}

// A protocol of the program (-C) and the receiver family and format that speaks it.
struct ProtocolCase {
  const char* protocol;
  SimFamily family;
  SimFormat format;
};
inline constexpr ProtocolCase kEveryProtocol[] = {
    {"-C1TB", SimFamily::Talvex, SimFormat::Binary},
    {"-C1KB", SimFamily::Korvane, SimFormat::Binary},
    {"-C1TN", SimFamily::Talvex, SimFormat::Nmea},
    {"-C1KN", SimFamily::Korvane, SimFormat::Nmea},
};

// The program started in that protocol, and the receiver powered on (default seed and time).
inline void start_with_receiver(Rig& rig, SimReceiver& sim, const ProtocolCase& c) {
  ASSERT_EQ(rig.start({c.protocol}), 0);
  rig.run();
  SimOptions options;
  options.family = c.family;
  options.format = c.format;
  sim_power_on(sim, options);
}
