/*
 * Keeps a correction stream running on a thread of its own: run() connects, run_connection()
 * carries bytes until the connection drops, and wait_for_stop() spaces the attempts. Received
 * bytes go to the sink on that thread, while bytes to send come from the caller's thread through
 * outbox_. The mutex covers the fault text and the outbox; the two atomics tell whether data may
 * flow and whether to stop. The wake pipe interrupts the thread's waits for both new output and
 * shutdown.
 */
#include "host/net/network_source.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "host/net/ntrip_protocol.h"

namespace {

constexpr const char* kAgent = "VESTOR/4.90";

std::string pause_text(double seconds) {
  return "; retry in " + std::to_string(static_cast<int>(std::lround(seconds))) + " s";
}

// "15", "0.25": a time-out as it is set.
std::string seconds_text(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

// The steady clock keeps the time-outs unaffected when the system's time of day is set.
double now_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

NetworkSource::NetworkSource(Presenter& waker, const NetworkSourceSettings& settings,
                             ByteSink sink, double retry_first, double retry_limit)
    : waker_(waker),
      url_(settings.url),
      ntrip_version_(settings.ntrip_version == 1 ? 1 : 2),
      answer_timeout_(settings.answer_timeout),
      stream_timeout_(settings.stream_timeout),
      sink_(std::move(sink)),
      retry_first_(retry_first),
      retry_limit_(retry_limit) {
  // Written without the lock, since the thread that shares it does not exist yet.
  fault_ = "connecting";
  if (!wake_.open()) {
    fault_ = "cannot make a wake pipe";
    return;
  }
  reader_ = std::thread([this] { run(); });
}

NetworkSource::~NetworkSource() {
  // The flag goes up before the wake, so that a wait ended by the wake finds it set. The pipe is
  // closed only after the join, because the thread polls it until then.
  stop_.store(true);
  if (wake_.write_fd >= 0) wake_.wake();
  if (reader_.joinable()) reader_.join();
  wake_.close();
}

bool NetworkSource::send(uint8_t byte) {
  if (!answering()) return false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // A caster that takes nothing gets no more than a few sentences queued.
    if (outbox_.size() >= kOutboxLimit) return false;
    outbox_ += static_cast<char>(byte);
  }
  wake_.wake();
  return true;
}

std::string NetworkSource::fault() const {
  std::lock_guard<std::mutex> hold(lock_);
  return fault_;
}

void NetworkSource::set_fault(const std::string& text) {
  {
    // The lock is let go before the wake, so a main loop that reads fault() at once need not wait
    // for it.
    std::lock_guard<std::mutex> hold(lock_);
    fault_ = text;
  }
  waker_.wake();
}

bool NetworkSource::wait_for_stop(double seconds) {
  if (stop_.load()) return true;
  std::vector<PollItem> items{{wake_.read_fd}};
  poll_streams(items, seconds);
  wake_.drain();
  return stop_.load();
}

bool NetworkSource::run_connection(int fd) {
  NtripReply reply;
  bool ntrip = url_.kind == SourceKind::Ntrip;
  // For NTRIP the request is the first thing to send; a raw stream has nothing to ask and counts
  // as streaming from the start.
  std::string pending = ntrip ? ntrip_request(url_, ntrip_version_, kAgent) : std::string();
  if (!ntrip) {
    streaming_.store(true, std::memory_order_release);
    set_fault({});
  } else {
    set_fault("waiting for the caster's answer");
  }
  bool carried = false;
  std::vector<uint8_t> bytes;
  uint8_t buffer[4096];
  const double connected = now_seconds();
  double last_byte = connected;
  while (!stop_.load()) {
    // The outbox is taken only once the previous batch has gone out whole, so a partly sent
    // request or sentence is never mixed with later bytes.
    if (pending.empty() && streaming_.load()) {
      std::lock_guard<std::mutex> hold(lock_);
      pending.swap(outbox_);
    }
    // Until the answer has ended, the answer time-out runs from the connection; then the
    // stream time-out from the last byte received.
    bool answered = streaming_.load();
    // With an answer time-out of 15 s, a caster still sending its header 11 s after the connection
    // has 4 s left, however recently a byte came.
    double left = (answered ? last_byte + stream_timeout_ : connected + answer_timeout_) -
                  now_seconds();
    if (left <= 0) {
      set_fault(answered ? "no data for " + seconds_text(stream_timeout_) + " s"
                         : "no answer from the caster in " + seconds_text(answer_timeout_) + " s");
      return carried;
    }
    std::vector<PollItem> items{{fd, !pending.empty()}, {wake_.read_fd}};
    if (!poll_streams(items, left)) {
      if (errno == EINTR) continue;
      set_fault(system_error_text(errno));
      return carried;
    }
    if (items[1].readable) wake_.drain();
    if (items[0].writable && !pending.empty()) {
      // MSG_NOSIGNAL makes a send to a closed connection fail with an error instead of raising
      // SIGPIPE, which would end the program by default.
      ssize_t n = ::send(fd, pending.data(), pending.size(), MSG_NOSIGNAL);
      if (n < 0 && errno != EAGAIN && errno != EINTR) {
        set_fault("connection lost (" + system_error_text(errno) + ")");
        return carried;
      }
      // A short send leaves the unsent tail at the front for the next round.
      if (n > 0) pending.erase(0, static_cast<size_t>(n));
    }
    if (!items[0].readable) continue;
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n > 0) last_byte = now_seconds();
    if (n <= 0) {
      // Here the flag means that the header was completed, so a close in the middle of it is
      // reported as no answer.
      answered = reply.status() != NtripStatus::Header;
      set_fault(n == 0 ? (ntrip && !answered ? "the caster closed without an answer"
                                             : "connection closed by the other end")
                       : "connection lost (" + system_error_text(errno) + ")");
      return carried;
    }
    bytes.clear();
    if (ntrip) {
      NtripStatus s = reply.feed(buffer, static_cast<size_t>(n), bytes);
      if (s == NtripStatus::Refused || s == NtripStatus::Failed) {
        set_fault(reply.message());
        // Stopping the thread's loop is what prevents another attempt; run() then leaves the
        // message without a retry pause.
        if (reply.final_refusal()) stop_.store(true);
        return carried;
      }
      if (s == NtripStatus::Ended) {
        set_fault("the caster ended the stream");
        return carried;
      }
      if (s == NtripStatus::Streaming && !streaming_.load()) {
        streaming_.store(true, std::memory_order_release);
        set_fault({});
      }
    } else {
      bytes.assign(buffer, buffer + n);
    }
    for (uint8_t b : bytes) sink_(b);
    // A read can hold nothing but header or chunk framing. Only real data counts as carried, which
    // resets the retry pause, and one wake serves the whole read.
    if (!bytes.empty()) {
      carried = true;
      waker_.wake();
    }
  }
  return carried;
}

void NetworkSource::run() {
  double pause = retry_first_;
  while (!stop_.load()) {
    std::string error;
    wake_.drain();  // a wake left from the last connection must not cut this one short
    int fd = connect_stream(url_.host, url_.port, kConnectTimeoutSeconds, wake_.read_fd, error);
    bool carried = false;
    if (fd >= 0) {
      carried = run_connection(fd);
      streaming_.store(false, std::memory_order_release);
      close_stream(fd);
      {
        std::lock_guard<std::mutex> hold(lock_);
        outbox_.clear();
      }
    } else if (!stop_.load()) {
      set_fault(error);
    }
    if (stop_.load()) break;
    // With limits of 1 and 30 s, failures in a row pause 1, 2, 4, 8, 16 and then 30 s; a
    // connection that carried data starts again at 1.
    if (carried) pause = retry_first_;
    {
      std::lock_guard<std::mutex> hold(lock_);
      // Added to the reason already there, which set_fault() would replace.
      fault_ += pause_text(pause);
    }
    waker_.wake();
    if (wait_for_stop(pause)) break;
    pause = std::min(pause * 2, retry_limit_);
    set_fault("connecting");
  }
}
