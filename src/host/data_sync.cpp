#include "host/data_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

int sync_data(int fd) { return ::fdatasync(fd); }

// A descriptor that is no file on a disk: nothing to keep there.
bool cannot_be_synced(int err) { return err == EINVAL || err == EROFS || err == ENOTSUP; }

}  // namespace

// Ownership: `fd` and `thread` belong to the caller's thread (start, finish); the thread reads
// `fd` and `call` only between them. The flags are guarded by `lock`; `error` and `syncs` are
// atomics the caller reads at any time.
struct DataSync::Shared {
  SyncCall call = sync_data;
  int fd = -1;
  std::thread thread;
  std::mutex lock;
  std::condition_variable asked;
  bool wanted = false;    // under `lock`: a sync asked for and not yet begun
  bool stopping = false;  // under `lock`: finish() came; the thread ends after its last sync
  std::atomic<int> error{0};
  std::atomic<unsigned> syncs{0};
  bool unsyncable = false;  // the thread's own: the file cannot be synced

  void sync_once() {
    if (unsyncable || error.load(std::memory_order_relaxed) != 0) return;
    int result;
    do {
      result = call(fd);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
      if (cannot_be_synced(errno))
        unsyncable = true;
      else
        error.store(errno != 0 ? errno : EIO, std::memory_order_relaxed);
      return;
    }
    syncs.fetch_add(1, std::memory_order_relaxed);
  }

  void run() {
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
      asked.wait(hold, [this] { return wanted || stopping; });
      if (!wanted) return;  // stopping, with nothing more to sync
      wanted = false;
      hold.unlock();
      sync_once();
      hold.lock();
    }
  }
};

DataSync::DataSync() : shared_(std::make_unique<Shared>()) {}

DataSync::~DataSync() { finish(); }

bool DataSync::start(int fd) {
  finish();
  Shared& s = *shared_;
  s.error.store(0, std::memory_order_relaxed);
  s.syncs.store(0, std::memory_order_relaxed);
  s.unsyncable = false;
  s.wanted = s.stopping = false;
  s.fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (s.fd < 0) return false;
  try {
    s.thread = std::thread([&s] { s.run(); });
  } catch (const std::system_error&) {
    ::close(s.fd);
    s.fd = -1;
    return false;
  }
  return true;
}

void DataSync::ask() {
  Shared& s = *shared_;
  if (!s.thread.joinable()) return;
  {
    std::lock_guard<std::mutex> hold(s.lock);
    s.wanted = true;
  }
  s.asked.notify_one();
}

void DataSync::finish() {
  Shared& s = *shared_;
  if (!s.thread.joinable()) return;
  {
    std::lock_guard<std::mutex> hold(s.lock);
    s.wanted = true;
    s.stopping = true;
  }
  s.asked.notify_one();
  s.thread.join();
  ::close(s.fd);
  s.fd = -1;
}

int DataSync::error() const { return shared_->error.load(std::memory_order_relaxed); }

unsigned DataSync::syncs() const { return shared_->syncs.load(std::memory_order_relaxed); }

void DataSync::set_call(SyncCall call) { shared_->call = call != nullptr ? call : sync_data; }
