#include "host/ordered_writer.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// A chunk is handed on once it holds this many jobs or this many bytes of items, whichever
// comes first: large enough that the threads meet rarely, small enough that a flush waits only
// for a short tail.
constexpr size_t kChunkJobs = 4096;
constexpr size_t kChunkBytes = size_t{1} << 19;
// A chunk whose buffers grew past this (a long text) gives the memory back once written.
constexpr size_t kKeptCapacity = 4 * kChunkBytes;
// The room a job is offered first; a longer text is formatted again at its length.
constexpr size_t kJobRoom = 256;

// A growing byte buffer without the zero fill of a vector's resize.
struct Bytes {
  std::unique_ptr<char[]> data;
  size_t size = 0;
  size_t capacity = 0;

  // Room for `n` more bytes at the end (not yet counted in `size`).
  char* room(size_t n) {
    if (size + n > capacity) {
      size_t wanted = std::max(capacity * 2, size + n);
      auto larger = std::make_unique_for_overwrite<char[]>(wanted);
      if (size > 0) std::memcpy(larger.get(), data.get(), size);
      data = std::move(larger);
      capacity = wanted;
    }
    return data.get() + size;
  }
  void append(const void* bytes, size_t n) {
    if (n == 0) return;
    std::memcpy(room(n), bytes, n);
    size += n;
  }
  // Zeros up to the next multiple of `align`.
  void pad_to(size_t align) {
    const size_t n = (align - size % align) % align;
    if (n == 0) return;
    std::memset(room(n), 0, n);
    size += n;
  }
  void clear() {
    size = 0;
    if (capacity > kKeptCapacity) {
      data.reset();
      capacity = 0;
    }
  }
};

struct Chunk {
  Bytes items;
  Bytes out;  // the chunk's text once formatted
  size_t jobs = 0;
  bool formatted = false;

  void clear() {
    items.clear();
    out.clear();
    jobs = 0;
    formatted = false;
  }
};

// Writes all of `bytes` to `fd`; 0 or the errno of the write that failed.
int write_all(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace

// Ownership: `filling` belongs to the appending thread alone (no lock); every other chunk is
// in exactly one of `to_format` (waiting for a worker) or a worker's hands, and in `to_write`
// until the writer takes it, or in `spare`. The lists and counters are guarded by `lock`.
struct OrderedWriter::Pipeline {
  // The items of a chunk start on kItemAlign boundaries, as its buffer does.
  static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= kItemAlign);
  OrderedWriter* owner = nullptr;
  std::FILE* file = nullptr;
  int fd = -1;
  std::FILE* stream = nullptr;
  std::vector<std::unique_ptr<Chunk>> chunks;
  Chunk* filling = nullptr;

  std::mutex lock;
  std::condition_variable work_ready;    // workers: a chunk to format, or the end
  std::condition_variable write_ready;   // writer: the oldest chunk formatted, or the end
  std::condition_variable chunk_written; // appender: a spare chunk, everything written
  std::deque<Chunk*> to_format;
  std::deque<Chunk*> to_write;
  std::vector<Chunk*> spare;
  uint64_t sealed = 0;
  uint64_t written = 0;
  bool stopping = false;

  // What keep() copied, freed with the writer (after its threads have ended).
  std::vector<std::unique_ptr<std::max_align_t[]>> kept;

  std::atomic<int> error{0};
  bool started = false;
  bool closed = false;
  int close_result = 0;
  std::vector<std::thread> workers;
  std::thread writer;

  // The stream's functions: its cookie is the pipeline.
  static ssize_t stream_write(void* cookie, const char* text, size_t size) {
    auto* p = static_cast<Pipeline*>(cookie);
    if (p->closed) {
      errno = EBADF;
      return -1;
    }
    if (int err = p->error.load(); err != 0) {
      errno = err;
      return -1;
    }
    // An unbuffered stream hands each write over whole.
    p->owner->append_text(text, size);
    return static_cast<ssize_t>(size);
  }
  static int stream_close(void* cookie) {
    auto* p = static_cast<Pipeline*>(cookie);
    p->stream = nullptr;
    return p->owner->close() == 0 ? 0 : -1;
  }

  void fail(int err) {
    int none = 0;
    error.compare_exchange_strong(none, err);
  }

  // Runs the chunk's jobs and copies its texts, in order, into its `out`.
  static void format_chunk(Chunk& c) {
    const char* at = c.items.data.get();
    const char* const end = at + c.items.size;
    while (at < end) {
      ItemHead head;
      std::memcpy(&head, at, sizeof head);
      at += sizeof head;
      if (head.format == nullptr) {
        c.out.append(at, head.size);
      } else {
        alignas(std::max_align_t) unsigned char record[OrderedWriter::kRecordLimit];
        std::memcpy(record, at, head.size);
        size_t n = head.format(record, c.out.room(kJobRoom), kJobRoom);
        if (n >= kJobRoom) head.format(record, c.out.room(n + 1), n + 1);
        c.out.size += n;
      }
      at += padded(head.size);
    }
  }

  // Counts the jobs the appending thread copied in place into the filling chunk.
  void settle() {
    if (owner->room_ == nullptr) return;
    Chunk& c = *filling;
    c.items.size = static_cast<size_t>(owner->room_ - c.items.data.get());
    c.jobs = kChunkJobs - 1 - owner->jobs_left_;
  }
  // Offers the appending thread the filling chunk's room: as many jobs and bytes as it takes
  // before it is to be handed on, so that chunks end where the appends here would end them.
  void offer_room() {
    Chunk& c = *filling;
    if (c.items.size < kChunkBytes) c.items.room(kChunkBytes - c.items.size);
    char* const data = c.items.data.get();
    owner->room_ = data + c.items.size;
    owner->room_end_ = c.items.size + 1 < kChunkBytes ? data + kChunkBytes - 1 : owner->room_;
    owner->jobs_left_ = c.jobs + 1 < kChunkJobs ? kChunkJobs - 1 - c.jobs : 0;
  }
  void withdraw_room() {
    owner->room_ = nullptr;
    owner->room_end_ = nullptr;
    owner->jobs_left_ = 0;
  }

  // Hands the filling chunk on and takes a spare one, waiting while every chunk is busy.
  void seal() {
#if defined(__SSE2__)
    _mm_sfence();  // the streaming stores of store_item reach memory before the chunk is seen
#endif
    std::unique_lock<std::mutex> hold(lock);
    to_format.push_back(filling);
    to_write.push_back(filling);
    ++sealed;
    work_ready.notify_one();
    chunk_written.wait(hold, [this] { return !spare.empty(); });
    filling = spare.back();
    spare.pop_back();
  }

  void work() {
    for (;;) {
      Chunk* c = nullptr;
      {
        std::unique_lock<std::mutex> hold(lock);
        work_ready.wait(hold, [this] { return stopping || !to_format.empty(); });
        if (to_format.empty()) return;
        c = to_format.front();
        to_format.pop_front();
      }
      // After a failed write nothing more reaches the file: not worth formatting.
      if (error.load(std::memory_order_relaxed) == 0) format_chunk(*c);
      {
        std::lock_guard<std::mutex> hold(lock);
        c->formatted = true;
      }
      write_ready.notify_one();
    }
  }

  void write() {
    for (;;) {
      Chunk* c = nullptr;
      {
        std::unique_lock<std::mutex> hold(lock);
        write_ready.wait(hold, [this] {
          return (!to_write.empty() && to_write.front()->formatted) ||
                 (stopping && to_write.empty());
        });
        if (to_write.empty()) return;
        c = to_write.front();
        to_write.pop_front();
      }
      if (error.load(std::memory_order_relaxed) == 0) {
        if (int err = write_all(fd, c->out.data.get(), c->out.size); err != 0) fail(err);
      }
      c->clear();
      {
        std::lock_guard<std::mutex> hold(lock);
        spare.push_back(c);
        ++written;
      }
      chunk_written.notify_all();
    }
  }
};

int OrderedWriter::default_workers() {
  // Three keep up with the batch extraction's main loop, which hands on an LLA line in about
  // 80 ns, where two formatting a line in about 210 ns each held it back (interleaved runs of a
  // 628 MB capture: median 0.37 s with two, 0.30 s with three; four were no faster). Before the
  // records were stored past the main loop's cache (store_item), a third was no faster: the
  // main loop then lost to the sharing of lines what the third worker gained.
  const unsigned threads = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(threads, 2u, 4u)) - 1;
}

OrderedWriter::OrderedWriter(std::FILE* file, int workers) : p_(std::make_unique<Pipeline>()) {
  Pipeline& p = *p_;
  p.owner = this;
  std::fflush(file);
  p.file = file;
  p.fd = ::fileno(file);
  workers = std::max(workers, 1);
  // Each worker with one chunk, one formatted waiting for the writer, one being written, one
  // filling.
  const size_t count = static_cast<size_t>(workers) + 3;
  for (size_t i = 0; i < count; ++i) {
    p.chunks.push_back(std::make_unique<Chunk>());
    p.spare.push_back(p.chunks.back().get());
  }
  p.filling = p.spare.back();
  p.spare.pop_back();
  p.offer_room();
  try {
    for (int i = 0; i < workers; ++i) p.workers.emplace_back([&p] { p.work(); });
    p.writer = std::thread([&p] { p.write(); });
    p.started = true;
  } catch (const std::system_error&) {
    // No thread to be had: the threads that started end, and the file is left to the caller.
    {
      std::lock_guard<std::mutex> hold(p.lock);
      p.stopping = true;
    }
    p.work_ready.notify_all();
    for (std::thread& t : p.workers) t.join();
    p.withdraw_room();
    p.file = nullptr;
    p.fd = -1;
    p.closed = true;
    p.close_result = EAGAIN;
  }
}

bool OrderedWriter::started() const { return p_->started; }

OrderedWriter::~OrderedWriter() {
  if (std::FILE* s = p_->stream) std::fclose(s);  // closes this writer through the stream
  close();
}

void OrderedWriter::append_text(const char* text, size_t size) {
  Pipeline& p = *p_;
  if (p.closed || size == 0) return;
  p.settle();
  Chunk& c = *p.filling;
  const ItemHead head{nullptr, size};
  c.items.append(&head, sizeof head);
  c.items.append(text, size);
  c.items.pad_to(kItemAlign);
  if (c.items.size >= kChunkBytes) p.seal();
  p.offer_room();
}

void OrderedWriter::append_job(FormatJob format, const void* record, size_t size) {
  Pipeline& p = *p_;
  if (p.closed) return;
  if (format == nullptr || size > kRecordLimit) {
    p.fail(EINVAL);
    return;
  }
  p.settle();
  Chunk& c = *p.filling;
  const ItemHead head{format, size};
  c.items.append(&head, sizeof head);
  c.items.append(record, size);
  c.items.pad_to(kItemAlign);
  if (++c.jobs >= kChunkJobs || c.items.size >= kChunkBytes) p.seal();
  p.offer_room();
}

void OrderedWriter::keep_copy(const void* value, size_t size) {
  const size_t units = (size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
  auto copy = std::make_unique_for_overwrite<std::max_align_t[]>(std::max<size_t>(units, 1));
  std::memcpy(copy.get(), value, size);
  kept_ = copy.get();
  kept_size_ = size;
  kept_key_size_ = 0;
  p_->kept.push_back(std::move(copy));
}

void OrderedWriter::flush() {
  Pipeline& p = *p_;
  if (p.closed) return;
  p.settle();
  if (p.filling->items.size > 0) {
    p.seal();
    p.offer_room();
  }
  std::unique_lock<std::mutex> hold(p.lock);
  p.chunk_written.wait(hold, [&p] { return p.written == p.sealed; });
}

int OrderedWriter::close() {
  Pipeline& p = *p_;
  if (p.closed) return p.close_result;
  flush();
  p.withdraw_room();
  {
    std::lock_guard<std::mutex> hold(p.lock);
    p.stopping = true;
  }
  p.work_ready.notify_all();
  p.write_ready.notify_all();
  for (std::thread& t : p.workers) t.join();
  p.writer.join();
  const int close_error = std::fclose(p.file) == 0 ? 0 : errno;
  p.file = nullptr;
  p.fd = -1;
  p.closed = true;  // a stream still open fails its writes from here
  p.close_result = p.error.load() != 0 ? p.error.load() : close_error;
  return p.close_result;
}

int OrderedWriter::error() const { return p_->error.load(); }

int OrderedWriter::descriptor() const { return p_->fd; }

std::FILE* OrderedWriter::stream() {
  Pipeline& p = *p_;
  if (p.stream != nullptr || p.closed) return p.stream;
  cookie_io_functions_t io{};
  io.write = Pipeline::stream_write;
  io.close = Pipeline::stream_close;
  p.stream = fopencookie(&p, "w", io);
  if (p.stream != nullptr) std::setvbuf(p.stream, nullptr, _IONBF, 0);
  return p.stream;
}
