// Reading RTCM sources and shares from their text, and showing a source without its password.
#include "host/net/stream_url.h"

#include <gtest/gtest.h>

TEST(StreamUrl, RtcmSources) {
  struct Case {
    const char* text;
    SourceKind kind;
    const char* user;
    const char* password;
    const char* host;
    uint16_t port;
    const char* mount;
    const char* shown;
  };
  const Case cases[] = {
      {"COM3", SourceKind::Serial, "", "", "", 0, "", "COM3"},
      {"tcp://base.local:5000", SourceKind::Tcp, "", "", "base.local", 5000, "", "tcp://base.local:5000"},
      {"tcp://[::1]:2102", SourceKind::Tcp, "", "", "::1", 2102, "", "tcp://[::1]:2102"},
      {"ntrip://caster.example/MNT", SourceKind::Ntrip, "", "", "caster.example", 2101, "MNT",
       "ntrip://caster.example:2101/MNT"},
      {"ntrip://joe:p@ss:w@rd@10.0.0.9:2102/RTCM3_X", SourceKind::Ntrip, "joe", "p@ss:w@rd",
       "10.0.0.9", 2102, "RTCM3_X", "ntrip://joe@10.0.0.9:2102/RTCM3_X"},
      {"ntrip://joe@caster:80/M", SourceKind::Ntrip, "joe", "", "caster", 80, "M",
       "ntrip://joe@caster:80/M"},
      // User information is percent-decoded (RFC 3986); a '%' without two hex digits is
      // itself.
      {"ntrip://j%20o%40e:p%2Fw%40x%3A%25%zz@caster/M", SourceKind::Ntrip, "j o@e", "p/w@x:%%zz",
       "caster", 2101, "M", "ntrip://j%20o%40e@caster:2101/M"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RtcmSourceUrl url;
    std::string error;
    ASSERT_TRUE(parse_rtcm_source(c.text, url, error)) << error;
    EXPECT_EQ(url.kind, c.kind);
    EXPECT_EQ(url.user, c.user);
    EXPECT_EQ(url.password, c.password);
    EXPECT_EQ(url.host, c.host);
    EXPECT_EQ(url.port, c.port);
    EXPECT_EQ(url.mount, c.mount);
    EXPECT_EQ(shown_source(url), c.shown);
  }
}

TEST(StreamUrl, MalformedSourcesAreRefusedWithoutThePassword) {
  for (const char* text : {"COM5", "COM", "tcp://host", "tcp://host:0", "tcp://host:70000",
                           "tcp://:5000", "ntrip://u:secret@caster:2101", "ntrip://u:secret@caster/",
                           "ntrip://:secret@caster/M", "ntrip://u:secret@caster:x/M",
                           "ntrip://u:se\ncret@caster/M", "ntrip://u:secret@caster/M M",
                           "udp://host:1", "/dev/ttyS1", "ntrip://u:se%0Acret@caster/M",
                           "ntrip://u%0A:secret@caster/M", "ntrip://u%3Av:secret@caster/M",
                           // Only an IPv6 literal stands in brackets.
                           "tcp://[[t000]:7", "tcp://[host]:7", "tcp://[]:7", "tcp://h[1]:7",
                           "ntrip://u:secret@[caster]/M"}) {
    SCOPED_TRACE(text);
    RtcmSourceUrl url;
    std::string error;
    EXPECT_FALSE(parse_rtcm_source(text, url, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find("secret"), std::string::npos) << error;
  }
}

TEST(StreamUrl, SourceTextKeepsThePasswordOnlyWhenAsked) {
  RtcmSourceUrl url;
  std::string error;
  ASSERT_TRUE(parse_rtcm_source("ntrip://joe:pw@caster:2101/M", url, error));
  EXPECT_EQ(source_text(url, true), "ntrip://joe:pw@caster:2101/M");
  EXPECT_EQ(source_text(url, false), "ntrip://joe@caster:2101/M");
  EXPECT_EQ(source_address(url), "caster:2101/M");

  // Whatever the password holds, the stored text keeps it whole and reads back to it.
  url.password = "a/b@c:d%e f";
  EXPECT_EQ(source_text(url, true), "ntrip://joe:a%2Fb%40c%3Ad%25e%20f@caster:2101/M");
  RtcmSourceUrl again;
  ASSERT_TRUE(parse_rtcm_source(source_text(url, true), again, error)) << error;
  EXPECT_EQ(again, url);
}

TEST(StreamUrl, Shares) {
  struct Case {
    const char* text;
    bool good;
    ShareKind kind;
    const char* address;
    uint16_t port;
  };
  const Case cases[] = {
      {"pty", true, ShareKind::Pty, "127.0.0.1", 0},
      {"tcp://5000", true, ShareKind::Tcp, "127.0.0.1", 5000},
      {"tcp://0.0.0.0:5000", true, ShareKind::Tcp, "0.0.0.0", 5000},
      {"tcp://[::1]:5001", true, ShareKind::Tcp, "::1", 5001},
      {"tcp://", false, ShareKind::None, "", 0},
      {"tcp://host:", false, ShareKind::None, "", 0},
      {"tcp://0", false, ShareKind::None, "", 0},
      {"tcp://[[t000]:7", false, ShareKind::None, "", 0},
      {"serial", false, ShareKind::None, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ShareUrl url;
    std::string error;
    ASSERT_EQ(parse_share(c.text, url, error), c.good);
    if (!c.good) continue;
    EXPECT_EQ(url.kind, c.kind);
    EXPECT_EQ(url.address, c.address);
    EXPECT_EQ(url.port, c.port);
    ShareUrl again;
    ASSERT_TRUE(parse_share(share_text(url), again, error)) << share_text(url);
    EXPECT_EQ(again, url);
  }
}
