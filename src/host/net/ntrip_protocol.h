// The client side of an NTRIP caster's protocol, without sockets: the request for a mount
// point (1.0: HTTP/1.0 with a User-Agent; 2.0: HTTP/1.1 with Host and Ntrip-Version), basic
// authorisation, and the reader of the caster's answer: "ICY 200 OK" (1.0), "HTTP/1.1 200"
// with its header lines and, for 2.0, chunked transfer; a source table or a refusal ends the
// connection with a message for the user.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/net/stream_url.h"

std::string base64_encode(const std::string& text);

// The request for the url's mount point; `version` 1 or 2.
std::string ntrip_request(const RtcmSourceUrl& url, int version, const std::string& agent);

enum class NtripStatus {
  Header,     // the answer's header is still coming
  Streaming,  // corrections are coming
  Refused,    // the caster refused the mount point or the user: see `message`
  Failed,     // the answer is not one of a caster, or its chunks are damaged: see `message`
  Ended,      // a chunked stream's last chunk came
};

// Reads a caster's answer as it arrives and gives the correction bytes it carries.
class NtripReply {
 public:
  // Adds received bytes; appends the correction bytes they carry to `out`.
  NtripStatus feed(const uint8_t* bytes, size_t count, std::vector<uint8_t>& out);
  NtripStatus status() const { return status_; }
  // Why the caster's answer was refused or failed, for the second prompt line.
  const std::string& message() const { return message_; }
  // True when a refusal cannot mend itself by trying again (a user or password refused).
  bool final_refusal() const { return final_; }

  // The most an answer's header may hold, counted from its first byte through the LF of
  // the blank line that ends it (the status line included), and the most lines after the
  // status line; the same however the answer is split into reads.
  static constexpr size_t kHeaderLimit = 16 * 1024;
  static constexpr int kHeaderLineLimit = 64;

 private:
  void read_header(std::vector<uint8_t>& out);
  void take_status_line(const std::string& line);
  void take_header_line(const std::string& line);
  void end_header();
  void refuse(const std::string& why, bool final_refusal);
  void fail(const std::string& why);
  void dechunk(const uint8_t* bytes, size_t count, std::vector<uint8_t>& out);

  NtripStatus status_ = NtripStatus::Header;
  std::string header_;      // received bytes of the header not yet read as lines
  size_t header_taken_ = 0;  // header bytes read as lines so far
  int header_lines_ = 0;     // lines read after the status line
  int code_ = 0;
  bool icy_ = false;
  bool source_table_ = false;
  bool chunked_ = false;
  std::string message_;
  bool final_ = false;

  enum class Chunk { Size, Extension, SizeEnd, Data, DataCr, DataLf };
  Chunk chunk_ = Chunk::Size;
  size_t chunk_left_ = 0;
  int size_digits_ = 0;
};
