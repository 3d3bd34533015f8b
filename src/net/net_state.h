// State of the network side: the RTCM source when it is not the RTCM serial port, the rover's
// current fix that a mount point is told, and what the share last showed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/net/stream_url.h"

// The receiver's last reported fix, whatever protocol reported it.
struct CurrentFix {
  bool valid = false;
  bool differential = false;
  double latitude = 0;    // degrees, north positive
  double longitude = 0;   // degrees, east positive
  double altitude = 0;    // metres above mean sea level
  double geoid_separation = 0;  // metres
  int satellites = 0;
  double hdop = 1.0;      // 1.0 when the protocol does not report it
  int utc_hours = 0, utc_minutes = 0, utc_seconds = 0;
};

struct NetState {
  // The RTCM source: kind Serial uses the RTCM port's COM number (v.serial.rtcm.com).
  RtcmSourceUrl rtcm_source;
  int ntrip_version = 2;        // 1 or 2
  bool keep_password = false;   // the password is written into "vestor.ini" (owner-only)
  // Seconds a network source may take for the caster's answer, and may stay silent while it
  // streams, before it is dropped and tried again ("vestor.ini").
  double answer_timeout = 15.0;
  double stream_timeout = 30.0;
  CurrentFix fix;
  bool fix_from_1000 = false;  // the fix is the latest TALVEX 1000's (net/current_fix.h)
  // Navigation solutions reported since start-up, valid or not (1000, 103 or 153, GGA): one
  // more tells that `fix` is a new report.
  uint32_t fix_reports = 0;
  double last_position_report = -1e9;  // wall seconds of the last sentence sent to the caster
  bool source_was_answering = false;
  uint64_t shown_lost = 0;      // share bytes lost that the second prompt line has told
  // Bytes share clients wrote for the receiver, taken from the share and not all sent yet.
  std::vector<uint8_t> share_commands;
  size_t share_commands_sent = 0;
  uint64_t shown_dropped = 0;   // share clients dropped for a new one, told
  uint64_t shown_refused = 0;   // new share clients refused, told
  double last_share_notice = 0;
};
