/*
 * Tells whether corrections come from a serial port or a network source, and opens the network one
 * so that its bytes go into the RTCM ring.
 */
#include "serial/rtcm_source.h"

#include "serial/receive_ring.h"
#include "vestor.h"

bool rtcm_source_is_network(const Vestor& v) {
  return v.net.rtcm_source.kind != SourceKind::Serial;
}

bool rtcm_source_set(const Vestor& v) {
  // COM1-COM4 are the numbers with a base address.
  return rtcm_source_is_network(v) || (v.serial.rtcm.com >= 1 && v.serial.rtcm.com <= 4);
}

void open_network_source(Vestor& v) {
  NetworkSourceSettings source;
  source.url = v.net.rtcm_source;
  source.ntrip_version = v.net.ntrip_version;
  source.answer_timeout = v.net.answer_timeout;
  source.stream_timeout = v.net.stream_timeout;
  // The callback holds a reference to v, so v must outlive the open source.
  v.host.serial.open_source(PortSlot::Rtcm, source,
                            [&v](uint8_t b) { ring_store(v.serial.rtcm_ring, b); });
  v.net.source_was_answering = false;
}

std::string network_source_label(const Vestor& v, size_t width) {
  std::string text = "RTCM: " + shown_source(v.net.rtcm_source);
  // At width 20 a longer text keeps its first 17 characters and "..." fills the rest.
  if (text.size() > width) text = text.substr(0, width > 3 ? width - 3 : 0) + "...";
  return text;
}
