/*
 * Runs a SimReceiver against the steady clock on a thread of its own. start_sim_pump powers the
 * receiver on before that thread exists, so the two never touch it at once; the thread then
 * alternates between writing due output and sleeping in poll until the next due time, input or a
 * byte in the stop pipe. stop_sim_pump writes that byte and joins.
 */
#include "sim/sim_pump.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

void write_all(SimPump& p, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  bool offered = false;
  while (done < bytes.size()) {
    ssize_t n = ::write(p.out_fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A full descriptor earns one call of on_full and another try; the next refusal reaches the
    // break, and the rest counts as dropped instead of stalling the clock.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && p.on_full && !offered) {
      p.on_full();
      offered = true;
      continue;
    }
    break;
  }
  p.bytes_written += done;
  p.bytes_dropped += bytes.size() - done;
}

void run_pump(SimPump& p) {
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  const double speed = p.sim.options.speed > 0.0 ? p.sim.options.speed : 1.0;
  auto sim_time = [&] {
    return std::chrono::duration<double>(Clock::now() - t0).count() * speed;
  };
  std::vector<uint8_t> out;
  uint8_t buf[512];
  for (;;) {
    out.clear();
    sim_step_to(p.sim, sim_time(), out);
    if (!out.empty()) write_all(p, out);

    double wait = (sim_next_due(p.sim) - sim_time()) / speed;
    // Rounded up so that poll does not wake just short of the due time and spin on zero timeouts:
    // 0.2 ms left sleeps 1 ms.
    int timeout_ms = wait <= 0.0 ? 0 : static_cast<int>(std::ceil(wait * 1000.0));
    pollfd fds[2] = {{p.stop_pipe[0], POLLIN, 0}, {p.in_fd, POLLIN, 0}};
    int r = ::poll(fds, p.in_fd >= 0 ? 2 : 1, timeout_ms);
    if (r < 0 && errno != EINTR) break;
    if (r <= 0) continue;
    if (fds[0].revents) break;
    if (p.in_fd < 0 || fds[1].revents == 0) continue;
    ssize_t n = ::read(p.in_fd, buf, sizeof buf);
    if (n > 0) {
      // sim_receive acts at the receiver's current time, which still stands where it was before
      // the sleep, so the clock is first brought up to the arrival.
      out.clear();
      sim_step_to(p.sim, sim_time(), out);
      if (!out.empty()) write_all(p, out);
      p.bytes_read += static_cast<uint64_t>(n);
      sim_receive(p.sim, std::span<const uint8_t>(buf, static_cast<size_t>(n)));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      p.in_fd = -1;  // end of input or a failed line: keep sending, stop reading
    }
  }
}

}  // namespace

SimPump::~SimPump() { stop_sim_pump(*this); }

int start_sim_pump(SimPump& p, const SimOptions& options, int out_fd, int in_fd,
                   std::function<void()> on_full) {
  stop_sim_pump(p);
  if (::pipe(p.stop_pipe) != 0) return -1;
  fcntl(p.stop_pipe[0], F_SETFD, FD_CLOEXEC);
  fcntl(p.stop_pipe[1], F_SETFD, FD_CLOEXEC);
  p.out_fd = out_fd;
  p.in_fd = in_fd;
  p.on_full = std::move(on_full);
  sim_power_on(p.sim, options);
  p.running = true;
  p.thread = std::thread(run_pump, std::ref(p));
  return 0;
}

void stop_sim_pump(SimPump& p) {
  if (p.thread.joinable()) {
    char c = 1;
    while (::write(p.stop_pipe[1], &c, 1) < 0 && errno == EINTR) {
    }
    p.thread.join();
  }
  // Closed only after the join, because the thread polls the read end until it exits.
  for (int& fd : p.stop_pipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  p.running = false;
}
