#include "host/mapped_file_window.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

// The windows the handler guards. The handler of a signal has no argument to be handed its
// state in, so this table is the program's one: a slot per window that exists (few do: one
// per playback), claimed and freed by its window, its bounds written by the window's thread.
struct GuardSlot {
  std::atomic<bool> taken{false};
  std::atomic<uintptr_t> begin{0};  // the mapping's whole pages, [begin, end)
  std::atomic<uintptr_t> end{0};
  std::atomic<bool> lost{false};
};
constexpr int kGuardSlots = 32;
GuardSlot g_slots[kGuardSlots];

std::once_flag g_installed;
struct sigaction g_previous {};
uintptr_t g_page_bytes = 4096;

// SIGBUS as the handler before this one would have taken it.
void pass_on(int signal, siginfo_t* info, void* context) {
  if ((g_previous.sa_flags & SA_SIGINFO) != 0 && g_previous.sa_sigaction != nullptr) {
    g_previous.sa_sigaction(signal, info, context);
    return;
  }
  if ((g_previous.sa_flags & SA_SIGINFO) == 0 && g_previous.sa_handler != SIG_DFL &&
      g_previous.sa_handler != SIG_IGN) {
    g_previous.sa_handler(signal);
    return;
  }
  // The default action: a fault happens again when the access runs again on return, and a
  // signal that was sent is sent again, both now with nothing in their way.
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  ::sigemptyset(&plain.sa_mask);
  ::sigaction(SIGBUS, &plain, nullptr);
  if (info->si_code <= 0) ::raise(signal);
}

// Zeros in place of the guarded window's pages from the one touched on (mmap is a plain
// system call, safe in a handler on this system), so that the access reads a zero and the
// reading goes on.
void on_bus_error(int signal, siginfo_t* info, void* context) {
  const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
  if (info->si_code > 0) {
    for (GuardSlot& slot : g_slots) {
      const uintptr_t begin = slot.begin.load(std::memory_order_relaxed);
      const uintptr_t end = slot.end.load(std::memory_order_relaxed);
      if (at < begin || at >= end) continue;
      const uintptr_t page = at & ~(g_page_bytes - 1);
      void* zeros = ::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
      if (zeros == MAP_FAILED) break;
      slot.lost.store(true, std::memory_order_relaxed);
      return;
    }
  }
  pass_on(signal, info, context);
}

void install_guard() {
  const long page = ::sysconf(_SC_PAGESIZE);
  if (page > 0) g_page_bytes = static_cast<uintptr_t>(page);
  struct sigaction guard {};
  guard.sa_sigaction = on_bus_error;
  guard.sa_flags = SA_SIGINFO;
  ::sigemptyset(&guard.sa_mask);
  ::sigaction(SIGBUS, &guard, &g_previous);
}

int claim_slot() {
  for (int i = 0; i < kGuardSlots; ++i) {
    bool free = false;
    if (g_slots[i].taken.compare_exchange_strong(free, true)) return i;
  }
  return -1;
}

}  // namespace

MappedFileWindow::~MappedFileWindow() {
  unmap();
  if (slot_ >= 0) g_slots[slot_].taken.store(false);
}

bool MappedFileWindow::map(int fd, int64_t position, size_t length, int64_t file_size) {
  unmap();
  if (position < 0 || position >= file_size || length == 0) return false;
  std::call_once(g_installed, install_guard);
  if (slot_ < 0) slot_ = claim_slot();
  if (slot_ < 0) return false;  // more windows than guards: the owner reads instead
  const auto page = static_cast<int64_t>(g_page_bytes);
  const int64_t start = position / page * page;
  const size_t size = static_cast<size_t>(std::min<int64_t>(file_size - position,
                                                            static_cast<int64_t>(length)));
  const size_t bytes = static_cast<size_t>(position - start) + size;
  void* m = ::mmap(nullptr, bytes, PROT_READ, MAP_SHARED, fd, static_cast<off_t>(start));
  if (m == MAP_FAILED) return false;
  // The window's pages are asked for at once, read by the system while the first are taken.
  ::madvise(m, bytes, MADV_WILLNEED);
  mapping_ = m;
  mapping_bytes_ = bytes;
  data_ = static_cast<const uint8_t*>(m) + (position - start);
  begin_ = position;
  size_ = size;
  GuardSlot& slot = g_slots[slot_];
  const auto low = reinterpret_cast<uintptr_t>(m);
  slot.lost.store(false, std::memory_order_relaxed);
  slot.end.store(low + (bytes + g_page_bytes - 1) / g_page_bytes * g_page_bytes,
                 std::memory_order_relaxed);
  slot.begin.store(low, std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  return true;
}

void MappedFileWindow::unmap() {
  if (mapping_ == nullptr) return;
  GuardSlot& slot = g_slots[slot_];
  slot.begin.store(0, std::memory_order_relaxed);
  slot.end.store(0, std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  ::munmap(mapping_, mapping_bytes_);
  mapping_ = nullptr;
  mapping_bytes_ = 0;
  data_ = nullptr;
  begin_ = 0;
  size_ = 0;
}

bool MappedFileWindow::lost() const {
  return mapping_ != nullptr && g_slots[slot_].lost.load(std::memory_order_relaxed);
}

void MappedFileWindow::swap(MappedFileWindow& other) noexcept {
  std::swap(slot_, other.slot_);
  std::swap(mapping_, other.mapping_);
  std::swap(mapping_bytes_, other.mapping_bytes_);
  std::swap(data_, other.data_);
  std::swap(begin_, other.begin_);
  std::swap(size_, other.size_);
}

void MappedFileWindow::populate() const {
  // A system without the request leaves the pages to be faulted in as they are read.
  if (mapping_ != nullptr) ::madvise(mapping_, mapping_bytes_, MADV_POPULATE_READ);
}
