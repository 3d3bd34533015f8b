// The caster's side of NTRIP seen by the client: the requests of both versions, and the
// reader of answers, whole or in pieces, plain or chunked, accepted or refused.
#include "host/net/ntrip_protocol.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

struct Answer {
  const char* name;
  std::string reply;
  NtripStatus status;
  std::string payload;
  std::string message;  // for refusals and failures
  bool final_refusal = false;
};

// Feeds the answer whole and byte by byte; both must read the same.
void check(const Answer& a) {
  for (size_t piece : {a.reply.size(), size_t{1}, size_t{7}}) {
    SCOPED_TRACE(std::string(a.name) + " in pieces of " + std::to_string(piece));
    NtripReply reply;
    std::vector<uint8_t> out;
    for (size_t at = 0; at < a.reply.size(); at += piece) {
      std::string part = a.reply.substr(at, piece);
      reply.feed(reinterpret_cast<const uint8_t*>(part.data()), part.size(), out);
    }
    EXPECT_EQ(reply.status(), a.status);
    EXPECT_EQ(out, bytes_of(a.payload));
    EXPECT_EQ(reply.message(), a.message);
    EXPECT_EQ(reply.final_refusal(), a.final_refusal);
  }
}

}  // namespace

TEST(NtripRequest, BothVersionsWithBasicAuthorisation) {
  RtcmSourceUrl url = RtcmSourceUrl{SourceKind::Ntrip, 0, "Aladdin", "open sesame", "caster.example", 2102, "MNT"};
  EXPECT_EQ(ntrip_request(url, 1, "VESTOR/4.90"),
            "GET /MNT HTTP/1.0\r\n"
            "User-Agent: NTRIP VESTOR/4.90\r\n"
            "Accept: */*\r\n"
            "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n"
            "\r\n");
  url.user.clear();
  EXPECT_EQ(ntrip_request(url, 2, "VESTOR/4.90"),
            "GET /MNT HTTP/1.1\r\n"
            "Host: caster.example:2102\r\n"
            "Ntrip-Version: Ntrip/2.0\r\n"
            "User-Agent: NTRIP VESTOR/4.90\r\n"
            "Connection: close\r\n"
            "Accept: */*\r\n"
            "\r\n");
  EXPECT_EQ(base64_encode(""), "");
  EXPECT_EQ(base64_encode("a"), "YQ==");
  EXPECT_EQ(base64_encode("ab"), "YWI=");
  EXPECT_EQ(base64_encode("abc"), "YWJj");
}

TEST(NtripReply, AnswersOfCasters) {
  const std::string data = "\xD3\x00\x13>\xD0\x00\x03\x8AZ";
  std::string big(0x10000, '\0');  // a chunk of 64 KiB: five hex digits
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  const Answer answers[] = {
      {"icy", "ICY 200 OK\r\n" + data, NtripStatus::Streaming, data, ""},
      {"icy with headers", "ICY 200 OK\r\nServer: x\r\n\r\n" + data, NtripStatus::Streaming,
       "Server: x\r\n\r\n" + data, ""},
      {"http plain", "HTTP/1.1 200 OK\r\nNtrip-Version: Ntrip/2.0\r\nContent-Type: gnss/data\r\n\r\n" + data,
       NtripStatus::Streaming, data, ""},
      {"http chunked",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nABCD\r\na;ext=1\r\n0123456789\r\n",
       NtripStatus::Streaming, "ABCD0123456789", ""},
      {"last chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n2\r\nXY\r\n0\r\n\r\n",
       NtripStatus::Ended, "XY", ""},
      {"chunk of 64 KiB", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10000\r\n" + big + "\r\n1\r\nZ\r\n",
       NtripStatus::Streaming, big + "Z", ""},
      {"last chunk ended by LF alone",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nXY\r\n0\n",
       NtripStatus::Ended, "XY", ""},
      {"damaged chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nXYZ\r\n",
       NtripStatus::Failed, "XY", "the caster's chunked stream is damaged"},
      {"chunk size not hex", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
       NtripStatus::Failed, "", "the caster's chunked stream is damaged"},
      {"source table 1.0", "SOURCETABLE 200 OK\r\nContent-Length: 20\r\n\r\nSTR;MNT;\r\nENDSOURCETABLE\r\n",
       NtripStatus::Refused, "", "no such mount point (source table)"},
      {"source table 2.0", "HTTP/1.1 200 OK\r\nContent-Type: gnss/sourcetable\r\n\r\nSTR;A;\r\n",
       NtripStatus::Refused, "", "no such mount point (source table)"},
      {"401", "HTTP/1.0 401 Unauthorized\r\n", NtripStatus::Refused, "",
       "user or password refused (401)", true},
      {"icy 401", "ICY 401 Unauthorized\r\n", NtripStatus::Refused, "",
       "user or password refused (401)", true},
      {"403", "HTTP/1.1 403 Forbidden\r\n\r\n", NtripStatus::Refused, "",
       "access refused (403)", true},
      {"404", "HTTP/1.1 404 Not Found\r\n\r\n", NtripStatus::Refused, "",
       "no such mount point (404)"},
      {"other", "HTTP/1.1 503 Busy\r\n\r\n", NtripStatus::Refused, "",
       "the caster answered \"HTTP/1.1 503 Busy\""},
      {"not a caster", "SSH-2.0-OpenSSH\r\n", NtripStatus::Failed, "",
       "not an NTRIP caster (answered \"SSH-2.0-OpenSSH\")"},
      {"header still coming", "HTTP/1.1 200 OK\r\nServer:", NtripStatus::Header, "", ""},
  };
  for (const Answer& a : answers) check(a);
}

TEST(NtripReply, OneLimitOnTheHeaderHowEverItArrives) {
  // At most 16 KiB from the status line through the blank line, and at most 64 lines after
  // the status line.
  const std::string status = "HTTP/1.1 200 OK\r\n";
  auto padded = [&](size_t total) {
    size_t pad = total - status.size() - std::string("X: \r\n\r\n").size();
    return status + "X: " + std::string(pad, 'a') + "\r\n\r\n";
  };
  auto lines = [&](int count) {
    std::string text = status;
    for (int i = 0; i < count; ++i) text += "X-" + std::to_string(i) + ": 1\r\n";
    return text + "\r\n";
  };
  const std::string data = "\xD3\x00\x13";
  const std::string too_long = "the caster's answer has no end of header";
  const Answer answers[] = {
      {"16 KiB", padded(16384) + data, NtripStatus::Streaming, data, ""},
      {"16 KiB and one", padded(16385) + data, NtripStatus::Failed, "", too_long},
      {"64 lines", lines(64) + data, NtripStatus::Streaming, data, ""},
      {"65 lines", lines(65) + data, NtripStatus::Failed, "", too_long},
  };
  for (const Answer& a : answers) check(a);
}

TEST(NtripReply, EndlessHeaderFails) {
  NtripReply reply;
  std::vector<uint8_t> out;
  std::string line = "HTTP/1.1 200 OK\r\nX-Pad: ";
  reply.feed(reinterpret_cast<const uint8_t*>(line.data()), line.size(), out);
  std::string pad(NtripReply::kHeaderLimit + 1, 'a');
  EXPECT_EQ(reply.feed(reinterpret_cast<const uint8_t*>(pad.data()), pad.size(), out),
            NtripStatus::Failed);
  EXPECT_EQ(reply.message(), "the caster's answer has no end of header");
}
