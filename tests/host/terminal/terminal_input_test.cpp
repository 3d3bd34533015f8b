#include "host/terminal/terminal_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "host/terminal/terminal_keyboard.h"

namespace {

// A terminal input reading from a pipe the test writes to.
class PipeInput : public ::testing::Test {
 protected:
  PipeInput() {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    read_fd_ = fds[0];
    write_fd_ = fds[1];
    input_ = std::make_unique<TerminalInput>(read_fd_);
  }
  ~PipeInput() override {
    input_.reset();
    ::close(read_fd_);
    if (write_fd_ >= 0) ::close(write_fd_);
  }
  void send(std::string_view bytes) {
    ASSERT_EQ(::write(write_fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void hang_up() {
    ::close(write_fd_);
    write_fd_ = -1;
  }
  static double seconds_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
  }

  int read_fd_ = -1;
  int write_fd_ = -1;
  std::unique_ptr<TerminalInput> input_;
};

TEST_F(PipeInput, KeysArriveThroughTheKeyboard) {
  TerminalKeyboard kb(*input_);
  EXPECT_FALSE(kb.key_waiting());
  send("q\x1b[1;2P");
  // Asked in a busy loop, the keyboard looks at its input about once a millisecond: the key
  // shows within a few milliseconds, and asking again in between costs no system call.
  auto start = std::chrono::steady_clock::now();
  while (!kb.key_waiting() && seconds_since(start) < 1.0) {
  }
  EXPECT_LT(seconds_since(start), 0.05);
  EXPECT_EQ(kb.read_key().key_word, 0x1071);
  EXPECT_EQ(kb.read_key().key_word, 0x5400);
  EXPECT_FALSE(kb.key_waiting());
}

TEST_F(PipeInput, LoneEscArrivesAfterItsTimeOut) {
  TerminalKeyboard kb(*input_);
  send("\x1b");
  EXPECT_FALSE(kb.key_waiting());  // could still be an Alt prefix
  EXPECT_EQ(kb.read_key().key_word, 0x011B);
}

TEST_F(PipeInput, CtrlCIsABreakAndPromptsThenGetEsc) {
  TerminalKeyboard kb(*input_);
  send("\x03" "a");
  EXPECT_TRUE(kb.key_waiting());
  EXPECT_TRUE(input_->stop_requested());
  EXPECT_EQ(kb.read_key().key_word, 0x011B);  // not the "a" typed after the break
  EXPECT_EQ(kb.read_key().key_word, 0x011B);
  auto start = std::chrono::steady_clock::now();
  input_->wait(5.0);
  EXPECT_LT(seconds_since(start), 2.5) << "a wait with a stop pending returns at once";
}

TEST_F(PipeInput, EndOfInputGivesEscAndWaitsStillSleep) {
  TerminalKeyboard kb(*input_);
  send("x");
  hang_up();
  EXPECT_EQ(kb.read_key().key_word, 0x2D78);
  EXPECT_EQ(kb.read_key().key_word, 0x011B);
  EXPECT_TRUE(input_->at_end());
  EXPECT_FALSE(kb.key_waiting());
  // The ended input must not wake every wait at once (a spinning main loop).
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) input_->wait(0.1);
  EXPECT_GE(seconds_since(start), 0.25);
}

TEST_F(PipeInput, AWakeOrAKeyEndsAWaitEarly) {
  std::thread waker([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    input_->wake();
  });
  auto start = std::chrono::steady_clock::now();
  input_->wait(20.0);
  EXPECT_LT(seconds_since(start), 10.0);
  waker.join();
  // A key typed before the wait, not yet read, ends it at once and is there after it.
  send("k");
  start = std::chrono::steady_clock::now();
  input_->wait(20.0);
  EXPECT_LT(seconds_since(start), 10.0);
  TerminalKeyboard kb(*input_);
  ASSERT_TRUE(kb.key_waiting());
  EXPECT_EQ(kb.read_key().key_word & 0xFF, 'k');
}

}  // namespace
