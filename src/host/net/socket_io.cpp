/*
 * Opens, connects and polls non-blocking stream descriptors, so that a byte on a wake pipe can end
 * a thread's wait beside its sockets. connect_stream has the name looked up on a helper thread,
 * then tries the addresses in turn until one connects; listen_stream resolves on the calling
 * thread and takes the first address that binds and listens. The caller owns the descriptor it
 * gets and ends it with close_stream.
 */
#include "host/net/socket_io.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

void make_nonblocking(int fd) {
  // The flags already set are read first and kept; close-on-exec keeps the descriptor out of
  // programs started later.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// The addresses of host:port for a stream socket (to listen on when `passive`), or null with
// `error` set.
addrinfo* resolve(const std::string& host, uint16_t port, bool passive, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV | (passive ? AI_PASSIVE : 0);
  addrinfo* found = nullptr;
  std::string service = std::to_string(port);
  if (int r = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); r != 0) {
    error = std::string(passive ? "address" : "host") + " not found (" + gai_strerror(r) + ")";
    return nullptr;
  }
  return found;
}

// A name looked up on a thread of its own, so that a stop need not wait for a slow name
// server: the caller waits on `done` and its stop descriptor, and on a stop leaves the lookup
// to finish and clean up by itself.
struct Lookup {
  // Guards `found`, `error` and `abandoned`, which the waiting caller and the lookup thread share.
  std::mutex lock;
  addrinfo* found = nullptr;
  std::string error;
  bool abandoned = false;
  WakePipe done;
  ~Lookup() {
    // Frees a result nobody took: resolve_or_stop sets `found` to null when it hands the list to
    // its caller.
    if (found != nullptr) freeaddrinfo(found);
    done.close();
  }
};

addrinfo* resolve_or_stop(const std::string& host, uint16_t port, int stop_fd,
                          std::string& error) {
  // Held by both the caller and the thread, so the pipe and the result last until the later of the
  // two lets go.
  auto lookup = std::make_shared<Lookup>();
  // Without a pipe the lookup runs on this thread, and a stop cannot cut it short.
  if (!lookup->done.open()) return resolve(host, port, false, error);
  // Host and port are captured by value, because the detached thread may outlive the caller's
  // strings.
  std::thread([lookup, host, port] {
    std::string why;
    addrinfo* found = resolve(host, port, false, why);
    std::lock_guard<std::mutex> hold(lookup->lock);
    lookup->found = found;
    lookup->error = why;
    if (!lookup->abandoned) lookup->done.wake();
  }).detach();
  std::vector<PollItem> items{{lookup->done.read_fd}, {stop_fd}};
  while (!poll_streams(items, -1) && errno == EINTR) {
  }
  std::lock_guard<std::mutex> hold(lookup->lock);
  // A finished lookup wins over a stop that came at the same time; the stop byte is not read here,
  // so connect_stream still finds it in its own poll.
  if (!items[0].readable) {
    lookup->abandoned = true;
    error = "stopped";
    return nullptr;
  }
  addrinfo* found = lookup->found;
  lookup->found = nullptr;
  error = lookup->error;
  return found;
}

}  // namespace

bool WakePipe::open() {
  // pipe() fills two ints starting at read_fd, so write_fd must stay declared directly after it.
  if (::pipe(&read_fd) != 0) return false;
  make_nonblocking(read_fd);
  make_nonblocking(write_fd);
  return true;
}

void WakePipe::close() {
  if (read_fd >= 0) ::close(read_fd);
  if (write_fd >= 0) ::close(write_fd);
  read_fd = write_fd = -1;
}

void WakePipe::wake() const {
  char c = 1;
  // A failed write may be ignored when the pipe is full: the bytes already in it make the read end
  // readable anyway.
  [[maybe_unused]] ssize_t n = ::write(write_fd, &c, 1);
}

void WakePipe::drain() const {
  char buffer[64];
  // Many wakes collapse into one; the loop ends because the empty non-blocking pipe gives an error
  // instead of waiting.
  while (::read(read_fd, buffer, sizeof buffer) > 0) {
  }
}

std::string system_error_text(int error) {
  char text[128];
  // The GNU strerror_r returns a pointer that need not point into `text`, so its result is used
  // and not the buffer.
  return strerror_r(error, text, sizeof text);
}

int connect_stream(const std::string& host, uint16_t port, double timeout_seconds, int stop_fd,
                   std::string& error) {
  addrinfo* found = resolve_or_stop(host, port, stop_fd, error);
  if (found == nullptr) return -1;
  int fd = -1;
  // Stands only if no address gets tried, and stays set after a success too: the return value
  // tells the outcome, not `error`.
  error = "no address to connect to";
  for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (fd < 0) {
      error = system_error_text(errno);
      continue;
    }
    make_nonblocking(fd);
    // EINPROGRESS is the usual answer of a non-blocking connect; the poll below waits for its end.
    if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0 && errno != EINPROGRESS) {
      error = system_error_text(errno);
      ::close(fd);
      fd = -1;
      continue;
    }
    pollfd p[2] = {{fd, POLLOUT, 0}, {stop_fd, POLLIN, 0}};
    int r = ::poll(p, 2, static_cast<int>(timeout_seconds * 1000));
    int so_error = 0;
    socklen_t len = sizeof so_error;
    // The stop is looked at before the connection's own result, and leaves the loop so that no
    // further address is tried.
    if (r > 0 && (p[1].revents & POLLIN) != 0) {
      error = "stopped";
      ::close(fd);
      fd = -1;
      break;
    }
    if (r <= 0) {
      error = r == 0 ? "no answer (connection timed out)" : system_error_text(errno);
    } else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &so_error, &len) != 0 || so_error != 0) {
      error = system_error_text(so_error != 0 ? so_error : errno);
    } else {
      int one = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &one, sizeof one);
      // With fd set the loop's condition ends it, past the close below that failed attempts reach.
      continue;  // connected
    }
    ::close(fd);
    fd = -1;
  }
  freeaddrinfo(found);
  return fd;
}

int listen_stream(const std::string& address, uint16_t port, std::string& error) {
  addrinfo* found = resolve(address, port, true, error);
  if (found == nullptr) return -1;
  int fd = -1;
  for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (fd < 0) {
      error = system_error_text(errno);
      continue;
    }
    int one = 1;
    // Lets a share listen again on a port whose earlier connections still linger in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, 8) != 0) {
      error = system_error_text(errno);
      ::close(fd);
      fd = -1;
      continue;
    }
    make_nonblocking(fd);
  }
  freeaddrinfo(found);
  return fd;
}

uint16_t bound_port(int fd) {
  sockaddr_storage address{};
  socklen_t len = sizeof address;
  // The port comes back in host byte order; 0 means it could not be told.
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &len) != 0) return 0;
  if (address.ss_family == AF_INET)
    return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
  if (address.ss_family == AF_INET6)
    return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
  return 0;
}

bool poll_streams(std::vector<PollItem>& items, double timeout_seconds) {
  std::vector<pollfd> p(items.size());
  for (size_t i = 0; i < p.size(); ++i) {
    p[i].fd = items[i].fd;
    p[i].events = static_cast<short>(POLLIN | (items[i].want_write ? POLLOUT : 0));
  }
  // Rounded up so that a short wait does not become 0 and spin: 0.0004 s is 0.4 ms and waits 1 ms.
  int timeout_ms = timeout_seconds < 0 ? -1 : static_cast<int>(std::ceil(timeout_seconds * 1000));
  // A timeout is no failure: it returns true with every item's flags false. After a failure the
  // flags keep their earlier values.
  if (::poll(p.data(), p.size(), timeout_ms) < 0) return false;
  for (size_t i = 0; i < p.size(); ++i) {
    items[i].readable = (p[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    items[i].writable = (p[i].revents & POLLOUT) != 0;
  }
  return true;
}

void close_stream(int fd) {
  // A negative descriptor means none is open, so callers may pass one that was never set.
  if (fd >= 0) ::close(fd);
}
