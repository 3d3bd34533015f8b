#include "host/net/posix_stream_share.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

PosixStreamShare::PosixStreamShare(Presenter& waker, ShareUrl url, bool take_commands,
                                   size_t client_buffer)
    : waker_(waker), url_(std::move(url)), take_commands_(take_commands),
      client_buffer_(client_buffer) {}

PosixStreamShare::~PosixStreamShare() {
  stop_.store(true);
  // Joined before any descriptor is closed, because the thread polls them. thread_ is not joinable
  // when start() failed or was not called.
  if (thread_.joinable()) {
    wake_.wake();
    thread_.join();
  }
  // The pseudo-terminal's client borrows pty_.master, which is pty_'s to close, so it is passed
  // over here.
  for (auto& c : clients_)
    if (!c->is_pty) close_stream(c->fd);
  close_stream(listen_fd_);
  close_pty_pair(pty_);
  wake_.close();
}

bool PosixStreamShare::start(std::string& error) {
  if (!wake_.open()) {
    error = system_error_text(errno);
    return false;
  }
  if (url_.kind == ShareKind::Pty) {
    if (open_pty_pair(pty_) != 0) {
      error = "cannot make a pseudo-terminal (" + system_error_text(errno) + ")";
      return false;
    }
    auto c = std::make_unique<Client>();
    c->fd = pty_.master;
    c->is_pty = true;
    clients_.push_back(std::move(c));
  } else {
    listen_fd_ = listen_stream(url_.address, url_.port, error);
    if (listen_fd_ < 0) return false;
    port_ = bound_port(listen_fd_);
  }
  // Started last: the descriptors, clients_ and port_ are set above without lock_, which is sound
  // only while the thread does not run.
  thread_ = std::thread([this] { run(); });
  return true;
}

std::string PosixStreamShare::where() const {
  if (url_.kind == ShareKind::Pty) return pty_.slave_path;
  bool v6 = url_.address.find(':') != std::string::npos;
  return "tcp " + (v6 ? "[" + url_.address + "]" : url_.address) + ":" + std::to_string(port_);
}

int PosixStreamShare::client_count() const {
  std::lock_guard<std::mutex> hold(lock_);
  int n = 0;
  for (const auto& c : clients_)
    if (!c->is_pty) ++n;
  return url_.kind == ShareKind::Pty ? 1 : n;
}

void PosixStreamShare::put(uint8_t byte) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    ++puts_;
    for (auto& c : clients_) {
      if (c->pending.size() - c->first >= client_buffer_) {
        if (!c->full) {
          c->full = true;
          c->full_since = puts_;
        }
        ++c->lost;
        lost_.fetch_add(1, std::memory_order_relaxed);
        continue;
      }
      c->pending += static_cast<char>(byte);
    }
  }
  if (!wake_pending_.exchange(true)) wake_.wake();
}

void PosixStreamShare::take_commands(std::vector<uint8_t>& out, size_t per_client) {
  std::lock_guard<std::mutex> hold(lock_);
  const size_t n = clients_.size();
  if (n == 0) return;
  // The first client served moves on each time, so that none is always served first.
  next_taken_ %= n;
  for (size_t k = 0; k < n; ++k) {
    std::deque<uint8_t>& from = clients_[(next_taken_ + k) % n]->commands;
    size_t take = std::min(per_client, from.size());
    out.insert(out.end(), from.begin(), from.begin() + static_cast<long>(take));
    from.erase(from.begin(), from.begin() + static_cast<long>(take));
  }
  next_taken_ = (next_taken_ + 1) % n;
}

bool PosixStreamShare::drop_longest_full() {
  size_t victim = clients_.size();
  for (size_t k = 0; k < clients_.size(); ++k) {
    const Client& c = *clients_[k];
    if (c.is_pty || !c.full) continue;
    if (victim == clients_.size() || c.full_since < clients_[victim]->full_since) victim = k;
  }
  if (victim == clients_.size()) return false;
  // Counted before the client sees its connection end.
  dropped_.fetch_add(1, std::memory_order_relaxed);
  close_stream(clients_[victim]->fd);
  clients_.erase(clients_.begin() + static_cast<long>(victim));
  return true;
}

void PosixStreamShare::accept_clients() {
  for (;;) {
    int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    bool refused = false;
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (clients_.size() >= kClientLimit) {
        refused = !drop_longest_full();
        if (refused) {
          refused_.fetch_add(1, std::memory_order_relaxed);
          ::close(fd);
        }
      }
      if (!refused) {
        // Each byte goes out as it comes, not held back for a fuller segment; the kernel
        // keeps a fixed, modest amount for the client (a receiver's stream needs little), so
        // what a stalled client can hold stays bounded there too.
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        int kernel_buffer = static_cast<int>(kKernelBuffer);
        setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &kernel_buffer, sizeof kernel_buffer);
        auto c = std::make_unique<Client>();
        c->fd = fd;
        clients_.push_back(std::move(c));
      }
    }
    waker_.wake();  // the console tells a client dropped or refused
  }
}

bool PosixStreamShare::write_client(Client& c) {
  while (c.first < c.pending.size()) {
    const char* from = c.pending.data() + c.first;
    size_t count = c.pending.size() - c.first;
    ssize_t n = c.is_pty ? ::write(c.fd, from, count)
                         : ::send(c.fd, from, count, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      c.first += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
    return c.is_pty;  // a pseudo-terminal stays; a socket that failed is let go
  }
  // A client that became full stays so until it has taken all it was owed: one that takes a
  // few bytes now and then is still the stalled one.
  if (c.full && c.first == c.pending.size()) c.full = false;
  // Compact once what was written outweighs what waits, so the buffer stays bounded.
  if (c.first > 0 && c.first >= c.pending.size() - c.first) {
    c.pending.erase(0, c.first);
    c.first = 0;
  }
  return true;
}

bool PosixStreamShare::read_client(Client& c, bool& took) {
  uint8_t buffer[1024];
  ssize_t n = c.is_pty ? ::read(c.fd, buffer, sizeof buffer)
                       : ::recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
  if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || c.is_pty;
  if (n == 0) return c.is_pty;
  if (!take_commands_) return true;
  for (ssize_t i = 0; i < n && c.commands.size() < kCommandLimit; ++i) {
    c.commands.push_back(buffer[i]);
    took = true;
  }
  return true;
}

void PosixStreamShare::run() {
  std::vector<PollItem> items;
  while (!stop_.load()) {
    items.assign(1, PollItem{wake_.read_fd});
    if (listen_fd_ >= 0) items.push_back(PollItem{listen_fd_});
    const size_t first_client = items.size();
    {
      std::lock_guard<std::mutex> hold(lock_);
      for (auto& c : clients_) items.push_back(PollItem{c->fd, c->first < c->pending.size()});
    }
    // A pseudo-terminal's room is looked at again at least once a second.
    if (!poll_streams(items, 1.0)) continue;
    if (items[0].readable) {
      wake_.drain();
      // Cleared after the drain and before the writes below. A put() that still found it set had
      // already added its byte, so this pass sees it. Cleared before the drain, a new wake could
      // be swallowed with the flag left set, and later bytes would wake nobody.
      wake_pending_.store(false);
    }
    bool took = false;
    {
      // Only this thread adds or removes clients, so the polled ones are the first ones.
      std::lock_guard<std::mutex> hold(lock_);
      size_t kept = 0;
      for (size_t k = 0; k < clients_.size(); ++k) {
        Client& c = *clients_[k];
        bool alive = true;
        size_t item = first_client + k;
        if (item < items.size() && items[item].readable) alive = read_client(c, took);
        if (alive) alive = write_client(c);
        if (!alive) {
          close_stream(c.fd);
          continue;
        }
        clients_[kept++] = std::move(clients_[k]);
      }
      clients_.resize(kept);
    }
    // Accepted after the loop above, so new clients do not upset the match between clients_ and
    // items; they are polled from the next pass on.
    if (listen_fd_ >= 0 && items[1].readable) accept_clients();
    if (took) waker_.wake();
  }
}
