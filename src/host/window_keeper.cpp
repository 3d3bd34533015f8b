#include "host/window_keeper.h"

#include <sys/stat.h>

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

struct WindowKeeper::Shared {
  int fd = -1;
  std::thread thread;
  std::mutex lock;
  std::condition_variable asked;  // the reader to the thread
  std::condition_variable made;   // the thread to the reader
  // Under `lock`:
  bool stopping = false;
  bool wanted = false;    // a request not yet taken up by the thread
  bool making = false;    // the thread is making the window for `position`
  int64_t position = 0;   // of the request, and of the window being made or ready
  size_t length = 0;
  bool ready = false;     // `window` is the one for `position` (empty when the file ended)
  MappedFileWindow window;
  std::vector<MappedFileWindow> done;  // to unmap

  void run() {
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
      asked.wait(hold, [this] { return stopping || wanted || !done.empty(); });
      if (stopping) return;
      std::vector<MappedFileWindow> unmapping = std::move(done);
      done.clear();
      const bool make = wanted;
      const int64_t at = position;
      const size_t bytes = length;
      wanted = false;
      making = make;
      hold.unlock();
      unmapping.clear();  // unmapped here, off the reader's thread
      MappedFileWindow w;
      if (make) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && w.map(fd, at, bytes, static_cast<int64_t>(st.st_size)))
          w.populate();
      }
      hold.lock();
      if (make) {
        making = false;
        // A request that came meanwhile replaces this one: the window is unmapped.
        if (!wanted && position == at) {
          window = std::move(w);
          ready = true;
        } else {
          done.push_back(std::move(w));
        }
        made.notify_all();
      }
    }
  }
};

WindowKeeper::WindowKeeper() : shared_(std::make_unique<Shared>()) {}

WindowKeeper::~WindowKeeper() { stop(); }

bool WindowKeeper::start(int fd) {
  stop();
  Shared& s = *shared_;
  s.fd = fd;
  try {
    s.thread = std::thread([&s] { s.run(); });
  } catch (const std::system_error&) {
    s.fd = -1;
    return false;
  }
  return true;
}

void WindowKeeper::stop() {
  Shared& s = *shared_;
  if (s.thread.joinable()) {
    {
      std::lock_guard<std::mutex> hold(s.lock);
      s.stopping = true;
    }
    s.asked.notify_all();
    s.thread.join();
  }
  s.window.unmap();
  s.done.clear();
  s.fd = -1;
  s.stopping = s.wanted = s.making = s.ready = false;
}

bool WindowKeeper::started() const { return shared_->thread.joinable(); }

void WindowKeeper::prepare(int64_t position, size_t length) {
  Shared& s = *shared_;
  if (!s.thread.joinable()) return;
  {
    std::lock_guard<std::mutex> hold(s.lock);
    if (s.ready) s.done.push_back(std::move(s.window));
    s.ready = false;
    s.wanted = true;
    s.position = position;
    s.length = length;
  }
  s.asked.notify_all();
}

bool WindowKeeper::take(int64_t position, MappedFileWindow& window) {
  Shared& s = *shared_;
  if (!s.thread.joinable()) return false;
  std::unique_lock<std::mutex> hold(s.lock);
  if (s.position != position || !(s.wanted || s.making || s.ready)) return false;
  s.made.wait(hold, [&s] { return s.ready || (!s.wanted && !s.making); });
  if (!s.ready || !s.window.mapped()) return false;
  window.swap(s.window);
  s.ready = false;
  s.done.push_back(std::move(s.window));
  hold.unlock();
  s.asked.notify_all();
  return true;
}

void WindowKeeper::retire(MappedFileWindow& window) {
  Shared& s = *shared_;
  if (!window.mapped()) return;
  if (!s.thread.joinable()) {
    window.unmap();
    return;
  }
  {
    std::lock_guard<std::mutex> hold(s.lock);
    s.done.push_back(std::move(window));
  }
  s.asked.notify_all();
}
