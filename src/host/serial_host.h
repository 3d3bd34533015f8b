// The serial devices behind the two PC ports. A port slot (GPS or RTCM) is opened on a device
// path with line settings; received bytes are handed to the slot's sink, possibly from a
// reader thread of the host, and bytes are sent one at a time. A host with network sources
// also opens the RTCM slot on a raw TCP stream or an NTRIP mount point (`open_source`).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/net/stream_url.h"

enum class PortSlot : int { Gps = 0, Rtcm = 1 };

struct LineSettings {
  uint32_t baud = 9600;
  char parity = 'N';  // N, O or E
  int data_bits = 8;  // 7 or 8
  int stop_bits = 1;  // 1 or 2
};

// Called for every received byte, in arrival order, from the host's reader for that slot.
using ByteSink = std::function<void(uint8_t)>;

class SerialHost {
 public:
  virtual ~SerialHost() = default;
  // Starts reception and sending on the device. Never fails from the caller's view: a device
  // that is missing is retried by the host until it answers.
  virtual void open(PortSlot slot, const std::string& device, const LineSettings& settings,
                    ByteSink sink) = 0;
  // Stops the reader and releases the device; no sink call happens after it returns.
  virtual void close(PortSlot slot) = 0;
  // Sends one byte. False when nothing answers (port closed, device missing or failed).
  virtual bool send(PortSlot slot, uint8_t byte) = 0;
  // Sends one byte only when the device takes it at once; false when it would have to wait
  // (or nothing answers). A host whose devices never make a sender wait sends it.
  virtual bool send_now(PortSlot slot, uint8_t byte) { return send(slot, byte); }
  // True while the slot's device is open and answering.
  virtual bool answering(PortSlot slot) = 0;
  // What is wrong with the slot's device, in the system's words ("No such file or directory",
  // "line settings not taken: ..."); empty when nothing is to be reported.
  virtual std::string fault(PortSlot) { return {}; }
  // The speed this host's devices run a line at that is asked for `baud`; `baud` itself when
  // they can run that rate.
  virtual uint32_t speed_for(uint32_t baud) { return baud; }
  // Starts reception from a network source on the slot, as `open` does from a device; a host
  // without network sources leaves the slot closed.
  virtual void open_source(PortSlot, const NetworkSourceSettings&, ByteSink) {}
};
