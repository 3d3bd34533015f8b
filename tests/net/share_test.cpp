// The receiver's stream shared: two clients (one of them str2str) get every byte the capture
// file of the same run holds; a client that does not read loses only its own bytes, counted;
// bytes from a client reach the receiver with --share-commands; the pseudo-terminal share.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "host/net/posix_stream_share.h"
#include "net/peers.h"
#include "rig/rig.h"
#include "shell/main_loop.h"

namespace {

// Runs a PosixStreamShare against plain sockets, a str2str process and a pseudo-terminal, and
// compares what comes out at each end with what went in. Bytes enter either through a Rig, whose
// main loop carries them from the fed serial port to rig.host.share, or straight through
// share.put(). Commands travel the other way and are picked up with take_command() or from the
// rig's sent bytes. A share has to be started before its port or terminal name is asked for, and
// TCP clients have to be counted before the stream begins. The last test puts a fake share in the
// rig to check the prompt line alone.
std::vector<uint8_t> receiver_bytes(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(count);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

uint16_t share_port(const StreamShare& share) {
  std::string where = share.where();
  return static_cast<uint16_t>(std::stoi(where.substr(where.rfind(':') + 1)));
}

// A file that does not exist yet reads as empty, so this can be polled while another process is
// still to create it.
std::vector<uint8_t> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Polls every 5 ms. The condition may do work of its own, such as running the main loop or
// collecting bytes, because it is called on this thread.
bool wait_for(const std::function<bool()>& done, double seconds = 5.0) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // done() runs again here even when it has just returned true, so a condition that takes bytes
  // must add them to a total that stays reached.
  return done();
}

// Port 0 lets the system pick a free port; share_port() reads back which one it was.
ShareUrl local_tcp() { return ShareUrl{ShareKind::Tcp, "127.0.0.1", 0}; }

// The program with a share on 127.0.0.1 that takes clients' bytes for the receiver.
struct CommandShareRig {
  Rig rig;
  PosixStreamShare share{rig.presenter, local_tcp(), true};
  void start() {
    std::string error;
    ASSERT_TRUE(share.start(error)) << error;
    rig.host.share = &share;
    ASSERT_EQ(rig.start({"-C1TB", "--share-commands"}), 0);
    rig.run();
  }
};

}  // namespace

TEST(Share, TwoClientsGetEveryByteOfTheCapture) {
  std::string str2str = find_str2str();
  if (str2str.empty()) GTEST_SKIP() << kNoStr2str;
  Rig rig;
  // Declared after the rig whose presenter it is given, so it is destroyed first.
  PosixStreamShare share(rig.presenter, local_tcp(), false);
  std::string error;
  ASSERT_TRUE(share.start(error)) << error;
  rig.host.share = &share;
  uint16_t port = share_port(share);

  int reader = connect_local(port);
  ASSERT_GE(reader, 0);
  Peer logger;
  std::string logged = rig.path("logged.dat");
  ASSERT_TRUE(logger.start(str2str, {"-in", "tcpcli://127.0.0.1:" + std::to_string(port),
                                     "-out", "file://" + logged}));
  // connect() can succeed while the connection still waits in the listen queue, and str2str needs
  // time to start. Feeding before both are counted could leave a client without the first bytes.
  ASSERT_TRUE(wait_for([&] { return share.client_count() == 2; }));

  ASSERT_EQ(rig.start({"-C1TB", "-Rcapture.dat"}), 0);
  rig.run();
  std::vector<uint8_t> bytes = receiver_bytes(200000, 3);
  // 200 pieces of 1,000 bytes, with the main loop run after each. The total must stay a multiple
  // of 1,000, or the last piece would reach past the end of the vector.
  for (size_t at = 0; at < bytes.size(); at += 1000) {
    rig.serial.feed(PortSlot::Gps, {bytes.begin() + static_cast<long>(at),
                                    bytes.begin() + static_cast<long>(at + 1000)});
    rig.run();
  }
  shutdown(rig.v);  // ends the recording

  // Giving the expected size ends the read at the last byte instead of after the full 5 seconds.
  EXPECT_EQ(read_for(reader, 5.0, bytes.size()), bytes);
  // str2str writes its file in its own time, so the size is awaited first; stop() then waits for
  // the process to end, and the file is compared when it can no longer grow.
  EXPECT_TRUE(wait_for([&] { return file_bytes(logged).size() >= bytes.size(); }));
  logger.stop();
  EXPECT_EQ(rig.read_file("capture.dat").size(), bytes.size());
  EXPECT_EQ(file_bytes(rig.path("capture.dat")), bytes);
  EXPECT_EQ(file_bytes(logged), bytes);
  EXPECT_EQ(share.lost_bytes(), 0u);
  ::close(reader);
}

TEST(Share, ClientThatStopsReadingLosesOnlyItsOwnBytes) {
  NullPresenter waker;
  constexpr size_t kBuffer = 64 * 1024;
  PosixStreamShare share(waker, local_tcp(), false, kBuffer);
  std::string error;
  ASSERT_TRUE(share.start(error)) << error;
  uint16_t port = share_port(share);
  // The small receive buffer makes the kernel take little for this client, so the share's own 64
  // KiB fills early in the 1 MiB stream.
  int stalled = connect_local(port, 5.0, 4096);
  int reader = connect_local(port);
  ASSERT_TRUE(wait_for([&] { return share.client_count() == 2; }));

  // Fed at the pace the reading client takes it, as a receiver's line would be, and more than
  // the kernel's buffers for a client and the share's own hold.
  constexpr size_t kChunk = 16384;
  std::vector<uint8_t> bytes = receiver_bytes(1024 * 1024, 4);
  std::vector<uint8_t> read;
  for (size_t at = 0; at < bytes.size(); at += kChunk) {
    for (size_t i = at; i < at + kChunk; ++i) share.put(bytes[i]);
    // Asks for whatever is missing up to the end of this chunk. If the first read came 100 bytes
    // short, the second asks for 32,768 - 16,284 = 16,484. The reading client thus stays within
    // about a chunk of the stream, well inside kBuffer.
    std::vector<uint8_t> more = read_for(reader, 5.0, at + kChunk - read.size());
    read.insert(read.end(), more.begin(), more.end());
  }
  // Compared inside EXPECT_TRUE so that a failure prints two sizes and not a million bytes.
  EXPECT_TRUE(read == bytes) << "the reading client got " << read.size() << " of "
                             << bytes.size() << " bytes";

  // The stalled client got what the kernel's buffers and its own bounded buffer held, from
  // the stream's start, and lost the rest.
  uint64_t lost = share.lost_bytes();
  EXPECT_GT(lost, 0u);
  // What was not lost must still be on its way to this client: with 900,000 bytes lost, 148,576
  // are awaited.
  std::vector<uint8_t> held = read_for(stalled, 10.0, bytes.size() - lost);
  EXPECT_EQ(held.size() + lost, bytes.size());
  // Stops the test here if too little came, since the comparison below reads kBuffer bytes of
  // held.
  ASSERT_GE(held.size(), kBuffer);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + kBuffer, held.begin()));
  ::close(stalled);
  ::close(reader);
}

TEST(Share, ClientBytesGoToTheReceiverWithShareCommands) {
  CommandShareRig program;
  ASSERT_NO_FATAL_FAILURE(program.start());
  Rig& rig = program.rig;
  PosixStreamShare& share = program.share;
  int client = connect_local(share_port(share));
  std::vector<uint8_t> command{0xFF, 0x81, 0x01, 0x02, '\r', '\n'};
  ASSERT_TRUE(send_all(client, command));
  std::vector<uint8_t> sent;
  ASSERT_TRUE(wait_for([&] {
    rig.run();
    std::vector<uint8_t> more = rig.take_sent_gps();
    sent.insert(sent.end(), more.begin(), more.end());
    return sent.size() >= command.size();
  }));
  EXPECT_EQ(sent, command);
  ::close(client);
}

TEST(Share, PseudoTerminalCarriesTheStreamBothWays) {
  NullPresenter waker;
  PosixStreamShare share(waker, ShareUrl{ShareKind::Pty}, true);
  std::string error;
  ASSERT_TRUE(share.start(error)) << error;
  ASSERT_EQ(share.where().rfind("/dev/pts/", 0), 0u) << share.where();
  int other = ::open(share.where().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(other, 0);

  // Every byte value passes unchanged: the terminal is in raw mode.
  std::vector<uint8_t> bytes = receiver_bytes(3000, 5);
  for (uint8_t b : bytes) share.put(b);
  std::vector<uint8_t> got;
  ASSERT_TRUE(wait_for([&] {
    pollfd p{other, POLLIN, 0};
    uint8_t buffer[4096];
    while (::poll(&p, 1, 0) > 0) {
      ssize_t n = ::read(other, buffer, sizeof buffer);
      if (n <= 0) break;
      got.insert(got.end(), buffer, buffer + n);
    }
    return got.size() >= bytes.size();
  }));
  EXPECT_EQ(got, bytes);

  const uint8_t command[] = {0x00, 0x0D, 0x81, 0xFF};
  ASSERT_EQ(::write(other, command, sizeof command), 4);
  std::vector<uint8_t> taken;
  ASSERT_TRUE(wait_for([&] {
    share.take_commands(taken, 256);
    return taken.size() >= 4;
  }));
  EXPECT_EQ(taken, (std::vector<uint8_t>{0x00, 0x0D, 0x81, 0xFF}));
  ::close(other);
}

TEST(Share, PlaceAndLossesAreToldOnTheSecondPromptLine) {
  struct CountingShare final : StreamShare {
    void put(uint8_t) override {}
    void take_commands(std::vector<uint8_t>&, size_t) override {}
    std::string where() const override { return "tcp 127.0.0.1:4000"; }
    uint64_t lost_bytes() const override { return lost; }
    int client_count() const override { return 16; }
    uint64_t clients_dropped() const override { return dropped; }
    uint64_t clients_refused() const override { return refused; }
    uint64_t lost = 0, dropped = 0, refused = 0;
  } share;
  Rig rig;
  rig.host.share = &share;
  ASSERT_EQ(rig.start({"-C1TB"}), 0);
  rig.run();
  EXPECT_EQ(rig.text(42, 1, 44), "RECEIVER STREAM SHARED ON tcp 127.0.0.1:4000");

  share.lost = 1234;
  rig.clock.advance(2);
  rig.run();
  EXPECT_EQ(rig.text(42, 1, 54), "SHARE tcp 127.0.0.1:4000: SLOW CLIENTS LOST 1234 BYTES");
  // Told again at most once a second.
  share.lost = 5000;
  rig.run();
  EXPECT_EQ(rig.text(42, 1, 54), "SHARE tcp 127.0.0.1:4000: SLOW CLIENTS LOST 1234 BYTES");
  rig.clock.advance(1.5);
  rig.run();
  EXPECT_EQ(rig.text(42, 1, 54), "SHARE tcp 127.0.0.1:4000: SLOW CLIENTS LOST 5000 BYTES");

  // A client dropped for a new one, and one refused, are told at once.
  share.dropped = 1;
  rig.run();
  EXPECT_EQ(rig.row(42).substr(0, 62),
            "SHARE tcp 127.0.0.1:4000: STALLED CLIENT DROPPED FOR A NEW ONE");
  share.refused = 1;
  rig.run();
  EXPECT_EQ(rig.row(42).substr(0, 66),
            "SHARE tcp 127.0.0.1:4000: ALL 16 PLACES IN USE, NEW CLIENT REFUSED");
}

namespace {

// True when the other end has closed `fd` (what it had sent before is read and thrown away),
// within `seconds`.
bool closed_by_share(int fd, double seconds = 30.0) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  uint8_t buffer[65536];
  while (std::chrono::steady_clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return true;
  }
  return false;
}

// Reads what waits on `fd` now; false when the other end has closed it.
bool drain_open(int fd) {
  uint8_t buffer[65536];
  for (;;) {
    ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

}  // namespace

TEST(Share, ANewClientTakesThePlaceOfTheLongestFullOneOrIsRefused) {
  NullPresenter waker;
  // A share buffer far larger than what the kernel may still take from a stalled client now
  // and then, so that a stalled client's buffer never empties.
  constexpr size_t kBuffer = 1024 * 1024;
  constexpr size_t kRound = 64 * 1024;
  PosixStreamShare share(waker, local_tcp(), false, kBuffer);
  std::string error;
  ASSERT_TRUE(share.start(error)) << error;
  const uint16_t port = share_port(share);
  std::vector<int> clients;
  for (size_t i = 0; i < PosixStreamShare::kClientLimit; ++i) {
    clients.push_back(connect_local(port, 5.0, i < 2 ? 4096 : 0));
    ASSERT_GE(clients.back(), 0);
  }
  ASSERT_TRUE(wait_for([&] { return share.client_count() == 16; }));

  // Every place taken and no buffer full: the next client is refused.
  int refused = connect_local(port);
  EXPECT_TRUE(closed_by_share(refused));
  ::close(refused);
  EXPECT_EQ(share.clients_refused(), 1u);
  EXPECT_EQ(share.client_count(), 16);

  // Clients 0 and 1 stop reading, 0 first; the others read all that comes. Bytes are put a
  // round at a time and the reading clients drained after each, so only a stalled client's
  // buffer fills.
  const int first = clients[0], second = clients[1];
  std::vector<int> readers(clients.begin() + 2, clients.end());
  auto put_round = [&] {
    for (size_t i = 0; i < kRound; ++i) share.put(static_cast<uint8_t>(i));
    for (int fd : readers) drain_open(fd);
  };
  // Rounds until `count` in a row each lost `per_round` bytes or more: the stalled clients'
  // buffers stay full while the stream goes on (the kernel's own buffers may still take a
  // little now and then).
  auto until_losing = [&](uint64_t per_round, int count) {
    int in_a_row = 0;
    return wait_for([&] {
      uint64_t before = share.lost_bytes();
      put_round();
      in_a_row = share.lost_bytes() - before >= per_round ? in_a_row + 1 : 0;
      return in_a_row >= count;
    }, 30.0);
  };
  readers.push_back(second);
  ASSERT_TRUE(until_losing(kRound, 4)) << "the first stalled client never filled";
  readers.pop_back();
  ASSERT_TRUE(until_losing(2 * kRound, 4)) << "the second stalled client never filled";

  int newcomer = connect_local(port);
  ASSERT_GE(newcomer, 0);
  EXPECT_TRUE(closed_by_share(first)) << "the client full longest was not let go";
  EXPECT_EQ(share.clients_dropped(), 1u);
  readers.push_back(newcomer);
  ASSERT_TRUE(until_losing(kRound, 4));
  int next = connect_local(port);
  ASSERT_GE(next, 0);
  EXPECT_TRUE(closed_by_share(second)) << "the client full since was not let go";
  EXPECT_EQ(share.clients_dropped(), 2u);
  EXPECT_EQ(share.clients_refused(), 1u);
  EXPECT_EQ(share.client_count(), 16);
  // The newcomers are served.
  drain_open(newcomer);
  share.put(0x5A);
  EXPECT_EQ(read_for(newcomer, 5.0, 1), std::vector<uint8_t>{0x5A});
  EXPECT_EQ(read_for(next, 5.0, 1), std::vector<uint8_t>{0x5A});
  for (int fd : clients) ::close(fd);
  ::close(newcomer);
  ::close(next);
}

TEST(Share, AFloodingClientHoldsNeitherTheConsoleNorTheOthersBack) {
  CommandShareRig program;
  ASSERT_NO_FATAL_FAILURE(program.start());
  Rig& rig = program.rig;
  PosixStreamShare& share = program.share;
  const uint16_t port = share_port(share);
  int flood = connect_local(port);
  int other = connect_local(port);
  ASSERT_GE(flood, 0);
  ASSERT_GE(other, 0);
  ASSERT_TRUE(wait_for([&] { return share.client_count() == 2; }));

  // One client writes as fast as the share reads for as long as the test runs.
  std::atomic<bool> stop{false};
  std::thread flooder([&] {
    const std::vector<uint8_t> chunk(4096, 'F');
    while (!stop.load() && send_all(flood, chunk)) {
    }
  });
  ASSERT_TRUE(wait_for([&] {
    main_loop_pass(rig.v);
    return !rig.take_sent_gps().empty();
  }));
  const std::string command = "$PTQXCMD,HELLO*00\r\n";
  ASSERT_TRUE(send_all(other, {command.begin(), command.end()}));
  // Each pass sends no more than its share of each client, and the other client's command
  // goes through whole while the flood goes on.
  std::string sent;
  size_t most_in_a_pass = 0;
  EXPECT_TRUE(wait_for([&] {
    main_loop_pass(rig.v);
    std::vector<uint8_t> more = rig.take_sent_gps();
    most_in_a_pass = std::max(most_in_a_pass, more.size());
    sent.append(more.begin(), more.end());
    return sent.find(command) != std::string::npos;
  }));
  EXPECT_LE(most_in_a_pass, 2 * 256u);
  stop.store(true);
  ::shutdown(flood, SHUT_RDWR);
  flooder.join();
  ::close(flood);
  ::close(other);
}
