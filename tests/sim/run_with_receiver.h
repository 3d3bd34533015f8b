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
