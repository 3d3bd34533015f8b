// The demo receiver: the simulator on a new pseudo-terminal inside the program, so that the
// GPS port can be mapped to the slave's path and the program runs with no hardware.
#pragma once

#include <string>
#include <vector>

#include "console/protocol_mode.h"
#include "host/pty.h"
#include "sim/sim_pump.h"

struct DemoReceiver {
  DemoReceiver() = default;
  DemoReceiver(const DemoReceiver&) = delete;
  DemoReceiver& operator=(const DemoReceiver&) = delete;
  ~DemoReceiver();

  PtyPair pty;
  SimPump pump;
};

// Options of the demo: the default receiver, powered on at the current UTC time.
SimOptions demo_sim_options();

// Whether the demo receiver can speak this protocol.
bool demo_plays(ProtocolMode protocol);
// Sets the receiver family and format of the program's protocol, so that the receiver speaks
// it. A protocol the simulator cannot play leaves the options as they were.
void select_demo_receiver(ProtocolMode protocol, SimOptions& options);

// Takes the demo receiver's own options out of the arguments: --demo-lose-fix=SECONDS makes it
// lose navigation that long after each start (so the watchdog can be seen restarting it).
// False when the value is not a number above 0.
bool take_demo_options(std::vector<std::string>& args, SimOptions& options);

// The two halves of a start: the pseudo-terminal first (its path is the GPS port's device),
// the receiver on it once the program knows its protocol. The first returns the slave's path
// or an empty text, the second 0 or -1.
std::string open_demo_line(DemoReceiver& demo);
int start_demo_output(DemoReceiver& demo, const SimOptions& options);

// Both at once: starts the simulator in real time on a new pseudo-terminal. Returns the slave's path, to be
// used as the GPS port's device, or an empty text when no pseudo-terminal can be had.
std::string start_demo_receiver(DemoReceiver& demo, const SimOptions& options = demo_sim_options());

// Stops the simulator and closes the pseudo-terminal (also done by the destructor, so every
// way out of the program ends it).
void stop_demo_receiver(DemoReceiver& demo);
