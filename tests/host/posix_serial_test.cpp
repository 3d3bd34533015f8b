// The serial device layer on real pseudo-terminals: line settings through termios, bytes in
// both directions through the reader thread, and devices that are missing, refused or come and
// go while the port stays open.
#include "host/posix_serial.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <termios.h>

#include <cstring>
#include <filesystem>
#include <mutex>

#include "host/pty_pair.h"
#include "host/serial_line_termios.h"

namespace {

class CountingPresenter final : public Presenter {
 public:
  void present(const TextScreen&) override {}
  void wait_for_input(double) override {}
  void wake() override { wakes.fetch_add(1); }
  std::atomic<int> wakes{0};
};

// Collects what the reader hands over, from its thread.
struct Collected {
  std::mutex lock;
  std::vector<uint8_t> bytes;
  ByteSink sink() {
    return [this](uint8_t b) {
      std::lock_guard<std::mutex> hold(lock);
      bytes.push_back(b);
    };
  }
  size_t size() {
    std::lock_guard<std::mutex> hold(lock);
    return bytes.size();
  }
  std::vector<uint8_t> take() {
    std::lock_guard<std::mutex> hold(lock);
    return bytes;
  }
};

struct TempDir {
  std::string path;
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vestor-pty-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// Points `link` at `target`, replacing it in one step as a device link does.
void point_link(const std::string& link, const std::string& target) {
  std::string fresh = link + ".new";
  std::filesystem::remove(fresh);
  std::filesystem::create_symlink(target, fresh);
  std::filesystem::rename(fresh, link);
}

constexpr double kFastRetry = 0.05;

}  // namespace

TEST(SerialLineTermios, MapsBaudToNearestStandardSpeed) {
  struct Case {
    uint32_t baud, expected;
  } cases[] = {
      {9600, 9600},    {115200, 115200}, {300, 300},   {14400, 9600},  // halfway: lower
      {16457, 19200},  {7680, 9600},     {28800, 19200},
      {1, 50},         {76800, 57600},   {230400, 115200},
  };
  for (const Case& c : cases) EXPECT_EQ(nearest_standard_baud(c.baud), c.expected) << c.baud;
}

// A real line that kept 8N1 when 7E2 was asked names data bits and parity; a line without
// framing (a pseudo-terminal) names only what it can be wrong about.
TEST(SerialLineTermios, MismatchNamesFramingOnlyOnFramedLines) {
  termios want{};
  make_raw_termios(want, {4800, 'E', 7, 2});
  termios got{};
  make_raw_termios(got, {4800, 'N', 8, 2});
  EXPECT_EQ(termios_mismatch(want, got), "data bits, parity");
  EXPECT_EQ(termios_mismatch(want, got, false), "");
  make_raw_termios(got, {9600, 'N', 8, 1});
  EXPECT_EQ(termios_mismatch(want, got, false), "speed, stop bits");
}

TEST(PosixSerial, AppliesLineSettingsAndRestoresTheOriginalOnClose) {
  struct Case {
    LineSettings line;
    speed_t speed;
    tcflag_t size;
    bool parity, odd, two_stop;
  } cases[] = {
      {{9600, 'N', 8, 1}, B9600, CS8, false, false, false},
      {{4800, 'E', 7, 2}, B4800, CS7, true, false, true},
      {{115200, 'O', 8, 1}, B115200, CS8, true, true, false},
      {{14400, 'N', 8, 1}, B9600, CS8, false, false, false},
  };
  CountingPresenter waker;
  for (const Case& c : cases) {
    SCOPED_TRACE(describe_line(c.line));
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    termios before{};
    ASSERT_EQ(::tcgetattr(pty.slave, &before), 0);
    ASSERT_TRUE(before.c_lflag & ICANON);
    {
      PosixSerialHost host(waker, kFastRetry);
      Collected got;
      host.open(PortSlot::Gps, pty.path, c.line, got.sink());
      EXPECT_TRUE(host.answering(PortSlot::Gps));
      termios t{};
      ASSERT_EQ(::tcgetattr(pty.slave, &t), 0);
      // Pseudo-terminals keep 8 data bits and no parity whatever they are given, which
      // means nothing on a line without framing: no notice; the rest must be as asked.
      EXPECT_EQ(host.fault(PortSlot::Gps), "");
      if ((t.c_cflag & CSIZE) == c.size && ((t.c_cflag & PARENB) != 0) == c.parity) {
        EXPECT_EQ((t.c_cflag & PARODD) != 0, c.odd);
      }
      EXPECT_EQ(cfgetospeed(&t), c.speed);
      EXPECT_EQ(cfgetispeed(&t), c.speed);
      EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.two_stop);
      EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
      EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
      EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | INPCK | ISTRIP), 0u);
      EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
      EXPECT_EQ(t.c_oflag & OPOST, 0u);
      host.close(PortSlot::Gps);
      EXPECT_FALSE(host.answering(PortSlot::Gps));
    }
    termios after{};
    ASSERT_EQ(::tcgetattr(pty.slave, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
  }
}

TEST(PosixSerial, CarriesBytesBothWaysUnchanged) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  CountingPresenter waker;
  PosixSerialHost host(waker, kFastRetry);
  Collected got;
  host.open(PortSlot::Gps, pty.path, LineSettings{}, got.sink());
  // CR, LF, XON, XOFF, Ctrl+C and zero bytes among them pass as data in raw mode.
  std::vector<uint8_t> in = counting_bytes(3000);
  pty.send(in);
  ASSERT_TRUE(eventually([&] { return got.size() >= in.size(); }));
  EXPECT_EQ(got.take(), in);
  EXPECT_GT(waker.wakes.load(), 0);

  std::vector<uint8_t> out = {0x0D, 0x0A, 0x11, 0x13, 0x00, 0xFF};
  for (uint8_t b : out) EXPECT_TRUE(host.send(PortSlot::Gps, b));
  EXPECT_EQ(pty.receive(out.size()), out);
}

// Bytes that waited on the device before the port opened are dropped at the open: only what
// the receiver sends afterwards is handed over.
TEST(PosixSerial, BytesWaitingBeforeTheOpenAreDiscarded) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  termios raw{};
  ASSERT_EQ(::tcgetattr(pty.slave, &raw), 0);
  cfmakeraw(&raw);
  ASSERT_EQ(::tcsetattr(pty.slave, TCSANOW, &raw), 0);
  pty.send(counting_bytes(2000));  // old output, held by the device
  CountingPresenter waker;
  PosixSerialHost host(waker, kFastRetry);
  Collected got;
  host.open(PortSlot::Gps, pty.path, LineSettings{}, got.sink());
  ASSERT_TRUE(host.answering(PortSlot::Gps));
  const std::vector<uint8_t> fresh = {0xFF, 0x81, 0x0A, 0x0D};
  pty.send(fresh);
  ASSERT_TRUE(eventually([&] { return got.size() >= fresh.size(); }));
  EXPECT_EQ(got.take(), fresh);
}

TEST(PosixSerial, DevicesThatCannotBeUsedAreReportedAndNotAnswering) {
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  std::string plain = dir.path + "/plain-file";
  { std::FILE* f = std::fopen(plain.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
  PtyPair locked;
  ASSERT_TRUE(locked.ok());
  int holder = ::open(locked.path.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  PtyPair shells_terminal;
  ASSERT_TRUE(shells_terminal.ok());
  SessionOnTerminal shell(shells_terminal);
  ASSERT_TRUE(shell.ok());

  struct Case {
    std::string device, fault;
  } cases[] = {
      {dir.path + "/no-such-device", std::strerror(ENOENT)},
      {plain, std::strerror(ENOTTY)},
      {locked.path, "in use by another program"},
      {shells_terminal.path,
       "the terminal of process " + std::to_string(shell.pid) + ", not taken over"},
      {"", std::strerror(ENOENT)},
  };
  CountingPresenter waker;
  PosixSerialHost host(waker, kFastRetry);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    Collected got;
    host.open(PortSlot::Rtcm, c.device, LineSettings{}, got.sink());
    EXPECT_FALSE(host.answering(PortSlot::Rtcm));
    EXPECT_EQ(host.fault(PortSlot::Rtcm), c.fault);
    EXPECT_FALSE(host.send(PortSlot::Rtcm, 0x55));
    host.close(PortSlot::Rtcm);
  }
  ::close(holder);
}

TEST(PosixSerial, ResumesWhenTheDeviceLinkMovesToANewDevice) {
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  std::string link = dir.path + "/by-id-receiver";
  CountingPresenter waker;
  PosixSerialHost host(waker, kFastRetry);
  Collected got;

  // Opened before the adapter is plugged in: retried until the link appears.
  host.open(PortSlot::Gps, link, LineSettings{}, got.sink());
  EXPECT_FALSE(host.answering(PortSlot::Gps));
  auto first = std::make_unique<PtyPair>();
  ASSERT_TRUE(first->ok());
  point_link(link, first->path);
  ASSERT_TRUE(eventually([&] { return host.answering(PortSlot::Gps); }));
  first->send({1, 2, 3});
  ASSERT_TRUE(eventually([&] { return got.size() == 3; }));

  // Unplugged: the port stays open for the program, the device is let go and reported.
  first->unplug();
  ASSERT_TRUE(eventually([&] { return !host.answering(PortSlot::Gps); }));
  EXPECT_NE(host.fault(PortSlot::Gps), "");
  EXPECT_FALSE(host.send(PortSlot::Gps, 9));

  // Replugged under the same link: reception and sending resume with nothing else done.
  PtyPair second;
  ASSERT_TRUE(second.ok());
  point_link(link, second.path);
  ASSERT_TRUE(eventually([&] { return host.answering(PortSlot::Gps); }));
  EXPECT_EQ(host.fault(PortSlot::Gps), "");
  second.send({4, 5});
  ASSERT_TRUE(eventually([&] { return got.size() == 5; }));
  EXPECT_EQ(got.take(), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(host.send(PortSlot::Gps, 0x42));
  EXPECT_EQ(second.receive(1), std::vector<uint8_t>{0x42});
}

TEST(PosixSerial, SendGivesUpWhenTheDeviceTakesNoMoreBytes) {
  PtyPair pty;  // nobody reads the master, so the device's output queue fills
  ASSERT_TRUE(pty.ok());
  CountingPresenter waker;
  PosixSerialHost host(waker, kFastRetry);
  Collected got;
  host.open(PortSlot::Gps, pty.path, LineSettings{}, got.sink());
  int taken = 0;
  while (taken < 10000000 && host.send(PortSlot::Gps, 0x55)) ++taken;
  EXPECT_GT(taken, 0);
  EXPECT_LT(taken, 10000000);
  // Once a wait has run out, further bytes are refused without waiting again.
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(host.send(PortSlot::Gps, 0x55));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // Draining the queue lets bytes through again.
  pty.receive(static_cast<size_t>(taken), 2.0);
  EXPECT_TRUE(eventually([&] { return host.send(PortSlot::Gps, 0x66); }));
}
