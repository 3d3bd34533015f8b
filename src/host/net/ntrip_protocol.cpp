/*
 * Builds the request to an NTRIP caster and parses its reply as it arrives in pieces of any size.
 * NtripReply::feed() collects text until the header is complete, then passes the stream bytes on,
 * through dechunk() when the header announced chunked transfer. The status decides what happens to
 * input: Header and Streaming consume it, while Refused, Failed and Ended are final and ignore it.
 * Parser state lives in the object, so one reply object serves one connection.
 */
#include "host/net/ntrip_protocol.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The -1 lets dechunk() tell the end of a chunk size from its digits.
int hex_digit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A status line shortened for the prompt line, with nothing but printable characters.
std::string printable_line(const std::string& line) {
  std::string out;
  for (char c : line.substr(0, 40))
    out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
  return out;
}

}  // namespace

std::string base64_encode(const std::string& text) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Three bytes make four digits: "a:b" is 61 3A 62 in hex, which splits into 24, 19, 41 and 34
  // and gives "YTpi".
  for (; i + 2 < text.size(); i += 3) {
    uint32_t n = static_cast<uint32_t>(static_cast<uint8_t>(text[i]) << 16 |
                                       static_cast<uint8_t>(text[i + 1]) << 8 |
                                       static_cast<uint8_t>(text[i + 2]));
    for (int shift = 18; shift >= 0; shift -= 6) out += kDigits[(n >> shift) & 63];
  }
  size_t rest = text.size() - i;
  // One or two bytes left over are padded to four characters: "a" gives "YQ==" and "a:" gives
  // "YTo=".
  if (rest > 0) {
    uint32_t n = static_cast<uint32_t>(static_cast<uint8_t>(text[i]) << 16);
    if (rest == 2) n |= static_cast<uint32_t>(static_cast<uint8_t>(text[i + 1]) << 8);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += rest == 2 ? kDigits[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string ntrip_request(const RtcmSourceUrl& url, int version, const std::string& agent) {
  std::string r;
  if (version == 1) {
    r = "GET /" + url.mount + " HTTP/1.0\r\n";
    r += "User-Agent: NTRIP " + agent + "\r\n";
  } else {
    // A colon in the host marks an IPv6 address, which needs brackets to keep its own colons apart
    // from the one before the port.
    bool v6 = url.host.find(':') != std::string::npos;
    r = "GET /" + url.mount + " HTTP/1.1\r\n";
    r += "Host: " + (v6 ? "[" + url.host + "]" : url.host) + ":" + std::to_string(url.port) +
         "\r\n";
    r += "Ntrip-Version: Ntrip/2.0\r\n";
    r += "User-Agent: NTRIP " + agent + "\r\n";
    r += "Connection: close\r\n";
  }
  r += "Accept: */*\r\n";
  // Without a user name no credentials are sent, even if a password is set.
  if (!url.user.empty())
    r += "Authorization: Basic " + base64_encode(url.user + ":" + url.password) + "\r\n";
  r += "\r\n";
  return r;
}

// A final refusal makes the network source give up; any other is tried again after a pause.
void NtripReply::refuse(const std::string& why, bool final_refusal) {
  status_ = NtripStatus::Refused;
  message_ = why;
  final_ = final_refusal;
}

// Leaves final_ alone, so a damaged or foreign answer does not stop the retries.
void NtripReply::fail(const std::string& why) {
  status_ = NtripStatus::Failed;
  message_ = why;
}

void NtripReply::take_status_line(const std::string& line) {
  std::string text = trim(line);
  if (text.starts_with("ICY ")) {
    icy_ = true;
    code_ = std::atoi(text.c_str() + 4);
  } else if (text.starts_with("SOURCETABLE ")) {
    source_table_ = true;
    // The line alone does not refuse: the code lets the header be read on, and end_header()
    // refuses at its blank line. A code other than 0 also tells read_header() that the status line
    // is done.
    code_ = 200;
  } else if (text.starts_with("HTTP/1.")) {
    size_t blank = text.find(' ');
    // In "HTTP/1.1 200 OK" the blank is at index 8, so the number is read from index 9. Without a
    // blank the code is 0, which ends in the general refusal below.
    code_ = blank == std::string::npos ? 0 : std::atoi(text.c_str() + blank + 1);
  } else {
    fail("not an NTRIP caster (answered \"" + printable_line(text) + "\")");
    return;
  }
  if (code_ == 401) {
    refuse("user or password refused (401)", true);
  } else if (code_ == 403) {
    refuse("access refused (403)", true);
  } else if (code_ == 404) {
    refuse("no such mount point (404)", false);
  } else if (code_ != 200 && !source_table_) {
    refuse("the caster answered \"" + printable_line(text) + "\"", false);
  }
}

void NtripReply::take_header_line(const std::string& line) {
  size_t colon = line.find(':');
  if (colon == std::string::npos) return;
  // Names and values are compared in lower case, so a caster's capitals make no difference.
  std::string name = lower(trim(line.substr(0, colon)));
  std::string value = lower(trim(line.substr(colon + 1)));
  if (name == "transfer-encoding" && value.find("chunked") != std::string::npos) chunked_ = true;
  if (name == "content-type" && value.find("gnss/sourcetable") != std::string::npos)
    source_table_ = true;
}

void NtripReply::end_header() {
  // A caster may answer an unknown mount point with success and its list of mounts; those bytes
  // must not pass as corrections.
  if (source_table_)
    refuse("no such mount point (source table)", false);
  else
    status_ = NtripStatus::Streaming;
}

void NtripReply::read_header(std::vector<uint8_t>& out) {
  // Lines end with LF (a CR before it is dropped). A 1.0 "ICY 200 OK" may have no header
  // lines after it: the stream then starts right after the status line.
  for (;;) {
    static constexpr const char* kTooLong = "the caster's answer has no end of header";
    size_t lf = header_.find('\n');
    if (lf == std::string::npos) {
      // An incomplete line stays in header_ for the next feed(), so its length counts too;
      // otherwise a caster that never sends LF could make it grow without end.
      if (header_taken_ + header_.size() > kHeaderLimit) fail(kTooLong);
      return;
    }
    std::string line = header_.substr(0, lf);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    header_.erase(0, lf + 1);
    header_taken_ += lf + 1;
    if (header_taken_ > kHeaderLimit ||
        (code_ != 0 && !line.empty() && ++header_lines_ > kHeaderLineLimit)) {
      fail(kTooLong);
      return;
    }
    if (code_ == 0) {
      take_status_line(line);
      // A refusal or failure ends the parsing here; a code of 0 is among the refusals, so the loop
      // never takes a second status line.
      if (status_ != NtripStatus::Header) return;
      if (icy_) {
        // Anything that follows is already the stream, header lines or not: correction
        // forwarding passes over the text bytes of a header that some casters add.
        status_ = NtripStatus::Streaming;
        break;
      }
      continue;
    }
    if (line.empty()) {
      end_header();
      break;
    }
    take_header_line(line);
  }
  if (status_ != NtripStatus::Streaming) return;
  std::string rest;
  // What is left after the header came in the same read and is already stream data, so it must go
  // out now.
  rest.swap(header_);
  const auto* bytes = reinterpret_cast<const uint8_t*>(rest.data());
  if (chunked_)
    dechunk(bytes, rest.size(), out);
  else
    out.insert(out.end(), bytes, bytes + rest.size());
}

// The state survives between calls, so a read may end anywhere, even inside a chunk size or
// between CR and LF. The loop stops as soon as the status leaves Streaming.
void NtripReply::dechunk(const uint8_t* bytes, size_t count, std::vector<uint8_t>& out) {
  for (size_t i = 0; i < count && status_ == NtripStatus::Streaming; ++i) {
    uint8_t c = bytes[i];
    switch (chunk_) {
      case Chunk::Size:
        if (int d = hex_digit(c); d >= 0 && size_digits_ < 8) {
          // The size is hexadecimal, most significant digit first: "1A" gives 1, then 1 * 16 + 10
          // = 26. A ninth digit fails, which keeps the value within 32 bits.
          chunk_left_ = chunk_left_ * 16 + static_cast<size_t>(d);
          ++size_digits_;
        } else if (size_digits_ > 0 && (c == ';' || c == ' ' || c == '\t')) {
          chunk_ = Chunk::Extension;
        } else if (size_digits_ > 0 && c == '\r') {
          chunk_ = Chunk::SizeEnd;
        } else if (size_digits_ > 0 && c == '\n') {
          chunk_ = chunk_left_ == 0 ? Chunk::Size : Chunk::Data;
          // A chunk of size 0 marks the end of the stream; whatever follows it is not read.
          if (chunk_left_ == 0) status_ = NtripStatus::Ended;
        } else {
          fail("the caster's chunked stream is damaged");
        }
        break;
      case Chunk::Extension:
        if (c == '\n') {
          chunk_ = Chunk::Data;
          if (chunk_left_ == 0) status_ = NtripStatus::Ended;
        }
        break;
      case Chunk::SizeEnd:
        if (c != '\n') {
          fail("the caster's chunked stream is damaged");
        } else if (chunk_left_ == 0) {
          status_ = NtripStatus::Ended;
        } else {
          chunk_ = Chunk::Data;
        }
        break;
      case Chunk::Data: {
        // Takes what this read holds of the chunk: with 5 bytes due and 3 here, 3 are copied, 2
        // stay due and the state remains Data.
        size_t take = std::min(chunk_left_, count - i);
        out.insert(out.end(), bytes + i, bytes + i + take);
        chunk_left_ -= take;
        // One less than taken, because the loop's own ++i adds the last step; take is at least 1,
        // as Data is entered only with bytes due.
        i += take - 1;
        if (chunk_left_ == 0) chunk_ = Chunk::DataCr;
        break;
      }
      case Chunk::DataCr:
        if (c == '\r') {
          chunk_ = Chunk::DataLf;
          break;
        }
        // The CR after the data is optional: any other byte is judged at once as the LF.
        [[fallthrough]];
      case Chunk::DataLf:
        if (c != '\n') {
          fail("the caster's chunked stream is damaged");
          break;
        }
        chunk_ = Chunk::Size;
        // Only the digit count needs a reset, since chunk_left_ has already run down to 0.
        size_digits_ = 0;
        break;
    }
  }
}

// Stream bytes are appended to out, which the caller empties between calls. One call can both
// finish the header and deliver the first data.
NtripStatus NtripReply::feed(const uint8_t* bytes, size_t count, std::vector<uint8_t>& out) {
  if (status_ == NtripStatus::Header) {
    header_.append(reinterpret_cast<const char*>(bytes), count);
    read_header(out);
  } else if (status_ == NtripStatus::Streaming) {
    if (chunked_)
      dechunk(bytes, count, out);
    else
      out.insert(out.end(), bytes, bytes + count);
  }
  return status_;
}
