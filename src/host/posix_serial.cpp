#include "host/posix_serial.h"

// Placeholder until the device layer lands: nothing answers.
PosixSerialHost::~PosixSerialHost() = default;
void PosixSerialHost::open(PortSlot, const std::string&, const LineSettings&, ByteSink) {}
void PosixSerialHost::close(PortSlot) {}
bool PosixSerialHost::send(PortSlot, uint8_t) { return false; }
bool PosixSerialHost::answering(PortSlot) { return false; }
