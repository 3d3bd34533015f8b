// Corrections from a real NTRIP caster and a raw TCP stream (str2str of the rtklib package on
// 127.0.0.1, fed by the test): the bytes forwarded to the receiver against the stream, the
// caster's refusals on the second prompt line, and a caster stopped and started again.
#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

#include "display/nav_test_frames.h"
#include "net/gga_sentence.h"
#include "net/net_rig.h"
#include "net/peers.h"
#include "rig/frames.h"
#include "shown/current_fix.h"

namespace {

constexpr const char* kUser = "rover";
constexpr const char* kPassword = "s3cret:pw";
constexpr const char* kMount = "BENCH0";

// Correction bytes the forwarding passes on (0x40-0x7F).
std::vector<uint8_t> correction_stream(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(count);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(0x40 + random() % 0x40);
  return bytes;
}

// The TALVEX 1351 messages that carry `stream` at the default correction length of 20 words.
std::vector<uint8_t> forwarded_messages(const std::vector<uint8_t>& stream) {
  std::vector<uint8_t> out;
  for (size_t at = 0; at + 40 <= stream.size(); at += 40) {
    std::vector<uint16_t> data{0};
    for (size_t i = at; i < at + 40; i += 2)
      data.push_back(static_cast<uint16_t>(stream[i] | (stream[i + 1] << 8)));
    std::vector<uint8_t> frame = encode_binary_frame(1351, 0x0700, data);
    out.insert(out.end(), frame.begin(), frame.end());
  }
  return out;
}

// str2str taking the corrections on a TCP port the test feeds, serving them as a caster's
// mount point or as a raw TCP server; what clients send (the rover's position) is relayed
// back to the feeding socket.
struct Caster {
  std::string program = find_str2str();
  uint16_t in_port = free_port();
  uint16_t out_port = free_port();
  Peer process;
  int feed = -1;

  bool start(bool ntrip) {
    std::string out = ntrip ? "ntripc://" + std::string(kUser) + ":" + kPassword + "@:" +
                                  std::to_string(out_port) + "/" + kMount
                            : "tcpsvr://:" + std::to_string(out_port);
    if (!process.start(program,
                       {"-in", "tcpsvr://:" + std::to_string(in_port), "-out", out, "-b", "1"}))
      return false;
    feed = connect_local(in_port);
    return feed >= 0;
  }
  void stop() {
    if (feed >= 0) ::close(feed);
    feed = -1;
    process.stop();
  }
  ~Caster() { stop(); }
};

struct CasterTest : testing::Test {
  void SetUp() override {
    if (caster.program.empty()) GTEST_SKIP() << kNoStr2str;
  }
  std::string ntrip_url(const std::string& password, const std::string& mount) {
    return "--rtcm=ntrip://" + std::string(kUser) + ":" + password + "@127.0.0.1:" +
           std::to_string(caster.out_port) + "/" + mount;
  }
  // Feeds the stream once the program's source is streaming and the caster has taken it in,
  // and runs until the receiver got the messages that carry it.
  void forward(const std::vector<uint8_t>& stream, std::vector<uint8_t>& sent) {
    ASSERT_TRUE(net.run_until([&] { return net.rtcm_answering(); })) << net.notice();
    net.run_until([] { return false; }, 0.3);
    ASSERT_TRUE(send_all(caster.feed, stream));
    size_t want = sent.size() + forwarded_messages(stream).size();
    net.run_until([&] {
      std::vector<uint8_t> more = net.devices.take_sent(PortSlot::Gps);
      sent.insert(sent.end(), more.begin(), more.end());
      return sent.size() >= want;
    });
  }
  void expect_password_unseen() {
    EXPECT_EQ(net.rig.dump().find(kPassword), std::string::npos) << net.rig.dump();
  }

  Caster caster;
  NetRig net;
};

// A caster of the test's own on 127.0.0.1 that reads each request, answers it with
// `answer` (nothing when empty) and then says nothing more, keeping the connection open.
struct SilentCaster {
  explicit SilentCaster(std::string answer_text) : answer(std::move(answer_text)) {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listener, 4) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    port = ntohs(a.sin_port);
    thread = std::thread([this] { serve(); });
  }
  ~SilentCaster() {
    stop.store(true);
    if (thread.joinable()) thread.join();
    for (int fd : held) ::close(fd);
    ::close(listener);
  }
  void serve() {
    while (!stop.load()) {
      pollfd p{listener, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      int fd = ::accept(listener, nullptr, nullptr);
      if (fd < 0) continue;
      std::string request;
      char buffer[512];
      while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd r{fd, POLLIN, 0};
        if (::poll(&r, 1, 2000) <= 0) break;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      if (!answer.empty()) (void)::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
      held.push_back(fd);
      connections.fetch_add(1);
    }
  }

  std::string answer;
  int listener = -1;
  uint16_t port = 0;
  std::atomic<bool> stop{false};
  std::atomic<int> connections{0};
  std::vector<int> held;  // the serving thread's until it is joined
  std::thread thread;
};

struct SourceCase {
  const char* name;
  bool ntrip;
  const char* version;  // "--ntrip-version=..." or nothing
};

class CasterStream : public CasterTest, public testing::WithParamInterface<SourceCase> {};

}  // namespace

TEST_P(CasterStream, ForwardsEveryCorrectionByteInOrder) {
  const SourceCase& c = GetParam();
  ASSERT_TRUE(caster.start(c.ntrip));
  std::vector<std::string> args{"-C1TB"};
  args.push_back(c.ntrip ? ntrip_url(kPassword, kMount)
                         : "--rtcm=tcp://127.0.0.1:" + std::to_string(caster.out_port));
  if (c.version[0] != '\0') args.emplace_back(c.version);
  ASSERT_EQ(net.rig.start(args), 0);

  std::vector<uint8_t> stream = correction_stream(400, 7);
  std::vector<uint8_t> sent;
  forward(stream, sent);
  EXPECT_EQ(sent, forwarded_messages(stream));
  EXPECT_EQ(net.notice().find("RTCM"), std::string::npos) << net.notice();
  expect_password_unseen();
}

INSTANTIATE_TEST_SUITE_P(Sources, CasterStream,
                         testing::Values(SourceCase{"Ntrip1", true, "--ntrip-version=1"},
                                         SourceCase{"Ntrip2", true, ""},
                                         SourceCase{"RawTcp", false, ""}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CasterTest, RefusalsAreToldOnTheSecondPromptLine) {
  ASSERT_TRUE(caster.start(true));
  struct Refusal {
    std::string password, mount, told;
  };
  const std::string where = "RTCM 127.0.0.1:" + std::to_string(caster.out_port);
  for (const Refusal& r :
       {Refusal{"wrong", kMount, where + "/BENCH0: user or password refused (401)"},
        Refusal{kPassword, "NOSUCH",
                where + "/NOSUCH: no such mount point (source table); retry in"}}) {
    SCOPED_TRACE(r.mount);
    NetRig fresh;
    ASSERT_EQ(fresh.rig.start({"-C1TB", ntrip_url(r.password, r.mount)}), 0);
    EXPECT_TRUE(fresh.run_until(
        [&] { return fresh.notice().starts_with(r.told); }, 5.0)) << fresh.notice();
    EXPECT_FALSE(fresh.rtcm_answering());
    EXPECT_EQ(fresh.rig.dump().find(r.password == "wrong" ? "wrong" : kPassword), std::string::npos);
  }
}

TEST_F(CasterTest, StreamResumesAfterTheCasterIsRestarted) {
  ASSERT_TRUE(caster.start(true));
  ASSERT_EQ(net.rig.start({"-C1TB", ntrip_url(kPassword, kMount)}), 0);
  std::vector<uint8_t> first = correction_stream(200, 1);
  std::vector<uint8_t> sent;
  forward(first, sent);

  caster.stop();
  EXPECT_TRUE(net.run_until([&] {
    return net.notice().find("; retry in") != std::string::npos;
  })) << net.notice();
  EXPECT_FALSE(net.rtcm_answering());

  ASSERT_TRUE(caster.start(true));
  std::vector<uint8_t> second = correction_stream(200, 2);
  forward(second, sent);
  std::vector<uint8_t> both = first;
  both.insert(both.end(), second.begin(), second.end());
  EXPECT_EQ(sent, forwarded_messages(both));
  EXPECT_TRUE(net.run_until([&] { return net.notice().find("RTCM") == std::string::npos; }))
      << net.notice();
  expect_password_unseen();
}

TEST_F(CasterTest, CasterIsToldTheRoversPosition) {
  ASSERT_TRUE(caster.start(true));
  ASSERT_EQ(net.rig.start({"-C1TB", ntrip_url(kPassword, kMount)}), 0);
  ASSERT_TRUE(net.run_until([&] { return net.rtcm_answering(); })) << net.notice();
  deliver(net.rig, handle_talvex_1000, frame_1000());
  std::string expected = gga_sentence(current_fix(net.rig.v));
  std::vector<uint8_t> relayed;
  net.run_until([&] {
    std::vector<uint8_t> more = read_for(caster.feed, 0.01);
    relayed.insert(relayed.end(), more.begin(), more.end());
    return relayed.size() >= expected.size();
  });
  EXPECT_EQ(std::string(relayed.begin(), relayed.end()), expected);
}

TEST(SilentCasterTest, ACasterThatFallsSilentIsDroppedAndTriedAgain) {
  struct Case {
    const char* name;
    std::string answer;
    std::string told;
  } cases[] = {
      {"silent after data", "ICY 200 OK\r\n\xD3\x00\x13", "no data for 0.4 s; retry in"},
      {"never answers", "", "no answer from the caster in 0.3 s; retry in"},
      {"answer never ends", "HTTP/1.1 200 OK\r\nServer: x\r\n",
       "no answer from the caster in 0.3 s; retry in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SilentCaster caster(c.answer);
    ASSERT_NE(caster.port, 0);
    NetRig net;
    net.rig.write_file("vestor.ini", "RTCM ANSWER TIMEOUT 0.3\nRTCM STREAM TIMEOUT 0.4\n");
    ASSERT_EQ(net.rig.start({"-C1TB", "--rtcm=ntrip://rover:pw@127.0.0.1:" +
                                          std::to_string(caster.port) + "/M"}),
              0);
    const std::string told =
        "RTCM 127.0.0.1:" + std::to_string(caster.port) + "/M: " + c.told;
    EXPECT_TRUE(net.run_until([&] { return net.notice().starts_with(told); })) << net.notice();
    // The back-off's next attempt reaches the caster again.
    EXPECT_TRUE(net.run_until([&] { return caster.connections.load() >= 2; }))
        << caster.connections.load();
  }
}
