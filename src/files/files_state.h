// What the file tools keep between keys and received messages: the almanac being uploaded and
// its pacing, and the frequency-standard dialog's file names and one-shot requests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FilesState {
  // Almanac upload: the frames of the file chosen (read and checked whole when it was chosen),
  // the next one to send, the KORVANE upload rate in records a second and the tick count of
  // the last record sent.
  std::vector<std::vector<uint16_t>> almanac_frames;
  size_t almanac_next = 0;
  bool almanac_open = false;
  int16_t almanac_rate = 1;
  uint32_t almanac_last_send = 0;
  // Almanac store: on from the request (or the receiver's announcement) until the file is
  // written; records that stop coming for a while end it at the deadline (wall clock).
  bool almanac_store_waiting = false;
  double almanac_store_deadline = 0.0;

  // Frequency-standard dialog: the file names (reset at the start of every dialog) and the
  // requests it leaves for the received 1110 and 1160 (stores) or serves at once (loads).
  std::string table_file = "frqdata.tbl";
  std::string parameters_file = "frqdata.par";
  bool store_parameters = false;
  bool store_table = false;
};
