#include "host/read_ahead_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

struct ReadAheadFile::Shared {
  Shared(size_t block, size_t count)
      : block_bytes(std::max<size_t>(block, 1)),
        blocks(std::max<size_t>(count, 1)),
        sizes(blocks, 0) {}

  const size_t block_bytes;
  const size_t blocks;
  // Written by the thread only in the block at (head + filled) % blocks while filled < blocks,
  // read by the caller only in the block at head while filled > 0. Taken at the first start.
  std::unique_ptr<uint8_t[]> memory;

  std::mutex lock;
  std::condition_variable block_filled;  // the thread to the caller
  std::condition_variable block_freed;   // the caller to the thread
  // Under `lock`:
  std::vector<size_t> sizes;  // bytes each filled block holds
  size_t head = 0;            // the oldest filled block (the caller's while it takes from it)
  size_t filled = 0;
  bool holding = false;  // the caller is taking from the block at head
  bool at_end = false;   // a read found the end of the file; the thread waits
  bool failed = false;   // a read failed; the thread waits
  bool reading = false;  // the thread is inside a read, outside the lock
  bool seek_pending = false;
  bool stopping = false;

  int fd = -1;  // the duplicate, ours to close
  std::thread thread;

  uint8_t* block(size_t index) { return memory.get() + index * block_bytes; }

  // One read into a block; -1 on an error, 0 at the end of the file.
  ssize_t read_into(size_t index) {
    for (;;) {
      ssize_t n = ::read(fd, block(index), block_bytes);
      if (n >= 0 || errno != EINTR) return n;
    }
  }

  // Counts what a read gave. Caller holds `lock`.
  void note_read(size_t index, ssize_t n) {
    if (n > 0) {
      sizes[index] = static_cast<size_t>(n);
      ++filled;
      at_end = false;
    } else if (n == 0) {
      at_end = true;
    } else {
      failed = true;
    }
  }

  bool may_read() const { return !seek_pending && !at_end && !failed && filled < blocks; }
  // A reader that filled the ring waits until half of it is free, and then fills it again in
  // one go: one wake-up for several blocks.
  bool worth_waking() const { return filled <= blocks / 2; }

  void run() {
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
      if (!stopping && !may_read())
        block_freed.wait(hold, [this] { return stopping || (may_read() && worth_waking()); });
      if (stopping) return;
      size_t index = (head + filled) % blocks;
      reading = true;
      hold.unlock();
      ssize_t n = read_into(index);
      hold.lock();
      reading = false;
      // The caller only frees blocks meanwhile (head and filled move together), and a seek
      // waits for this read: the block read is still the next one after the filled ones.
      note_read(index, n);
      block_filled.notify_all();
    }
  }
};

ReadAheadFile::ReadAheadFile(size_t block_bytes, size_t blocks, size_t window_bytes)
    : shared_(std::make_unique<Shared>(block_bytes, blocks)), window_bytes_(window_bytes) {}

ReadAheadFile::~ReadAheadFile() { stop(); }

void ReadAheadFile::start(std::FILE* file) {
  stop();
  if (file == nullptr) return;
  Shared& s = *shared_;
  if (!s.memory) s.memory.reset(new uint8_t[s.block_bytes * s.blocks]);
  s.fd = ::fcntl(::fileno(file), F_DUPFD_CLOEXEC, 0);
  // A descriptor that cannot be duplicated reads as a failed read: the playback ends.
  if (s.fd < 0) {
    s.failed = true;
    return;
  }
  struct stat st {};
  if (::fstat(s.fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
  const off_t position = ::lseek(s.fd, 0, SEEK_CUR);
  if (window_bytes_ > 0 && position >= 0 &&
      window_.map(s.fd, position, window_bytes_, static_cast<int64_t>(st.st_size))) {
    mapping_ = true;
    current_position_ = position;
    if (keeper_.start(s.fd)) keeper_.prepare(window_.end(), window_bytes_);
    return;
  }
  try {
    s.thread = std::thread([&s] { s.run(); });
  } catch (const std::system_error&) {
    // No thread to be had: the file is read when its bytes are asked for, as a FIFO is.
  }
}

void ReadAheadFile::stop() {
  Shared& s = *shared_;
  if (s.thread.joinable()) {
    {
      std::lock_guard<std::mutex> hold(s.lock);
      s.stopping = true;
    }
    s.block_freed.notify_all();
    s.thread.join();
  }
  keeper_.stop();
  window_.unmap();
  mapping_ = false;
  current_position_ = 0;
  if (s.fd >= 0) ::close(s.fd);
  s.fd = -1;
  s.head = s.filled = 0;
  s.holding = s.at_end = s.failed = s.reading = s.seek_pending = s.stopping = false;
  current_ = nullptr;
  at_ = end_ = 0;
}

bool ReadAheadFile::started() const { return shared_->fd >= 0; }

std::span<const uint8_t> ReadAheadFile::bytes() {
  if (at_ < end_) return {current_ + at_, end_ - at_};
  if (mapping_) return mapped_bytes();
  Shared& s = *shared_;
  std::unique_lock<std::mutex> hold(s.lock);
  if (s.holding) {
    s.holding = false;
    s.head = (s.head + 1) % s.blocks;
    --s.filled;
    if (s.worth_waking()) s.block_freed.notify_all();
  }
  current_ = nullptr;
  at_ = end_ = 0;
  while (s.filled == 0) {
    if (s.fd < 0 || s.failed) return {};
    if (s.at_end || !s.thread.joinable()) {
      // Nothing is being read (the thread waits at the end, or there is none): read here, now
      // that the bytes are wanted. The lock is held only against a thread that waits.
      ssize_t n = s.read_into(s.head);
      s.note_read(s.head, n);
      if (s.filled == 0) return {};
      s.block_freed.notify_all();  // read ahead again after a file that grew
      break;
    }
    s.block_filled.wait(hold);
  }
  s.holding = true;
  current_ = s.block(s.head);
  end_ = s.sizes[s.head];
  return {current_, end_};
}

void ReadAheadFile::take(size_t n) { at_ = std::min(end_, at_ + n); }

bool ReadAheadFile::seek(int64_t position) {
  Shared& s = *shared_;
  if (position < 0 || s.fd < 0) return false;
  if (mapping_) {
    current_position_ = position;
    current_ = nullptr;
    at_ = end_ = 0;
    s.failed = false;
    return true;
  }
  std::unique_lock<std::mutex> hold(s.lock);
  s.seek_pending = true;
  s.block_filled.wait(hold, [&s] { return !s.reading; });
  s.seek_pending = false;
  bool moved = ::lseek(s.fd, static_cast<off_t>(position), SEEK_SET) >= 0;
  if (moved) {
    s.filled = 0;
    s.holding = s.at_end = s.failed = false;
    current_ = nullptr;
    at_ = end_ = 0;
  }
  s.block_freed.notify_all();
  return moved;
}

std::span<const uint8_t> ReadAheadFile::mapped_bytes() {
  Shared& s = *shared_;
  const int64_t next = current_position_ + static_cast<int64_t>(end_);
  current_position_ = next;
  current_ = nullptr;
  at_ = end_ = 0;
  if (s.failed) return {};
  struct stat st {};
  if (window_.lost()) {
    // A page of the window was gone when touched: zeros were read in its place. A file that
    // still reaches past the window could not be read there; one that does not was shortened.
    const int64_t window_end = window_.end();
    window_.unmap();
    if (::fstat(s.fd, &st) != 0 || static_cast<int64_t>(st.st_size) >= window_end) {
      s.failed = true;
      return {};
    }
  }
  if (!window_.mapped() || next < window_.begin() || next >= window_.end()) {
    // The next window, as the keeper made it ready; or mapped here (after a seek, or when the
    // keeper found the end): the file is then asked for its size each time, so that a file
    // that grew plays on.
    if (!keeper_.take(next, window_)) {
      if (::fstat(s.fd, &st) != 0) {
        s.failed = true;
        return {};
      }
      if (next >= static_cast<int64_t>(st.st_size)) return {};
      keeper_.retire(window_);
      if (!window_.map(s.fd, next, window_bytes_, static_cast<int64_t>(st.st_size))) {
        read_from_here_on(next);
        return bytes();
      }
    }
    keeper_.prepare(window_.end(), window_bytes_);
  }
  const size_t n = std::min(s.block_bytes, static_cast<size_t>(window_.end() - next));
  current_ = window_.data() + (next - window_.begin());
  end_ = n;
  return {current_, n};
}

// A file the system stopped mapping is read from `position` on as one it never mapped, when
// its bytes are wanted.
void ReadAheadFile::read_from_here_on(int64_t position) {
  keeper_.stop();
  mapping_ = false;
  current_position_ = 0;
  if (::lseek(shared_->fd, static_cast<off_t>(position), SEEK_SET) < 0) shared_->failed = true;
}
