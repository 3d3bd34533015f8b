// A file written through an ordered pipeline: the program appends texts and formatting jobs
// (a function and a small record of what it formats) in the order they belong in the file;
// worker threads format the jobs a chunk at a time, several chunks at once, and one writer
// thread hands the chunks to the file in the order they were appended. The program's thread
// only copies records, so that a line's arithmetic and formatting cost it nothing.
//
// One thread appends (the main loop); the workers and the writer are the pipeline's own.
// Memory is bounded: a fixed number of chunks is in flight, and an append that finds them all
// busy waits for the oldest to be written.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Formats one job: as snprintf, writes at most `size - 1` characters and a NUL into `out` and
// returns the length of the whole text, so that a result of `size` or more asks for that much
// room (the job is then formatted again into a larger buffer). `record` is the job's record as
// appended, aligned for any plain type; the function may run on any thread and must use
// nothing but the record.
using FormatJob = size_t (*)(const void* record, char* out, size_t size);

class OrderedWriter {
 public:
  // The largest job record.
  static constexpr size_t kRecordLimit = 256;

  // Worker threads for the machine: one less than its hardware threads, at most 3, at least 1.
  static int default_workers();

  // Takes over `file` (open for writing; what its stream buffers is flushed first) and writes
  // through its descriptor from here; the file is closed by close(). `workers` at least 1.
  // When the system gives no thread for it, the writer is not started: the file stays the
  // caller's, and the writer takes nothing.
  explicit OrderedWriter(std::FILE* file, int workers = default_workers());
  // Whether the threads started (and the file was taken over).
  bool started() const;
  // Closes, if close() was not called.
  ~OrderedWriter();
  OrderedWriter(const OrderedWriter&) = delete;
  OrderedWriter& operator=(const OrderedWriter&) = delete;

  // Appends text to go into the file as it stands. Nothing after a close.
  void append_text(const char* text, size_t size);
  // Appends a job: `format` is run on a copy of the `size` bytes of `record` (at most
  // kRecordLimit; a larger record is refused and counted as a failed write).
  void append_job(FormatJob format, const void* record, size_t size);
  // The same for a record of a plain type, copied in place while the chunk being filled has
  // room for it: the appending thread's cost of a line is this copy. The copy is stored past
  // this thread's cache (see store_item).
  template <class Record>
  void append_job(FormatJob format, const Record& record) {
    static_assert(std::is_trivially_copyable_v<Record> && sizeof(Record) <= kRecordLimit);
    constexpr size_t kNeeded = sizeof(ItemHead) + padded(sizeof(Record));
    if (format != nullptr && jobs_left_ > 0 && static_cast<size_t>(room_end_ - room_) >= kNeeded) {
      alignas(kItemAlign) unsigned char item[kNeeded];
      const ItemHead head{format, sizeof(Record)};
      std::memcpy(item, &head, sizeof head);
      std::memcpy(item + sizeof head, &record, sizeof record);
      std::memset(item + sizeof head + sizeof record, 0, kNeeded - sizeof head - sizeof record);
      store_item(room_, item, kNeeded);
      room_ += kNeeded;
      --jobs_left_;
      return;
    }
    append_job(format, &record, sizeof record);
  }

  // A copy of `value` that lives as long as this writer, for what many records share (the
  // settings a line is computed with): a record holds the pointer instead of the value. The
  // same pointer again while the value stays the same, so that a copy is made only when it
  // changes.
  template <class T>
  const T* keep(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (kept_ == nullptr || kept_size_ != sizeof(T) || std::memcmp(kept_, &value, sizeof(T)) != 0)
      keep_copy(&value, sizeof(T));
    return static_cast<const T*>(kept_);
  }
  // The same for the value `make()` gives, made only when `key` (what the value is worked out
  // from) differs from the key of the value kept last: a line that shares its settings with
  // the line before costs the comparison of the key, not the making and comparing of the value.
  template <class Key, class Make>
  auto keep_made_from(const Key& key, Make make) -> const decltype(make())* {
    using T = decltype(make());
    static_assert(std::is_trivially_copyable_v<Key> && sizeof(Key) <= sizeof kept_key_);
    if (kept_ != nullptr && kept_key_size_ == sizeof(Key) &&
        std::memcmp(kept_key_, &key, sizeof(Key)) == 0)
      return static_cast<const T*>(kept_);
    const T* kept = keep(make());  // a value kept anew forgets the key it was kept for
    std::memcpy(kept_key_, &key, sizeof(Key));
    kept_key_size_ = sizeof(Key);
    return kept;
  }

  // Returns when everything appended so far has been handed to the system (written to the
  // descriptor, or failed).
  void flush();
  // Flushes, ends the threads and closes the file. Returns 0, or the errno of the first write
  // (or of the close) that failed. A second call returns the same.
  int close();

  // The errno of the first write that failed, 0 while every write succeeded. What is appended
  // after a failed write is dropped: the file keeps what reached it.
  int error() const;
  // The file's descriptor, for asking the system about the file (-1 after close).
  int descriptor() const;

  // A stream whose writes are appended as text in their place among the jobs: unbuffered, so
  // that each fprintf, fputs or fwrite on it is appended at once. A write fails (the stream's
  // error flag) once a write to the file has failed or after close(). Closing the stream
  // closes this writer; destroying the writer closes the stream if still open. Made once; null
  // when the system cannot make it.
  std::FILE* stream();

 private:
  // Each item of a chunk: this head, then `size` bytes of text (no function) or of a record,
  // then zeros up to the next multiple of kItemAlign, where the next item starts.
  struct ItemHead {
    FormatJob format;
    size_t size;
  };
  static constexpr size_t kItemAlign = 16;
  static_assert(sizeof(ItemHead) % kItemAlign == 0);
  static constexpr size_t padded(size_t size) {
    return (size + kItemAlign - 1) / kItemAlign * kItemAlign;
  }

  // Stores `size` bytes (a multiple of kItemAlign, `to` and `from` aligned to it) with
  // streaming stores, which go to memory without first bringing the lines into this thread's
  // cache. A worker on another processor reads them next, and a line this thread wrote into
  // its cache would have to be taken back from the worker's cache when the chunk comes round
  // again: on a virtual machine whose processors are far apart, these stores took a fifth of
  // the main loop's time in an LLA extraction. Made visible to the workers by the fence in
  // seal() before a chunk is handed on.
  static void store_item(char* to, const unsigned char* from, size_t size) {
#if defined(__SSE2__)
    for (size_t k = 0; k < size; k += kItemAlign)
      _mm_stream_si128(reinterpret_cast<__m128i*>(to + k),
                       _mm_load_si128(reinterpret_cast<const __m128i*>(from + k)));
#else
    std::memcpy(to, from, size);
#endif
  }
  struct Pipeline;
  void keep_copy(const void* value, size_t size);

  std::unique_ptr<Pipeline> p_;
  // The value keep() copied last, and the key keep_made_from() made it from (none: size 0).
  const void* kept_ = nullptr;
  size_t kept_size_ = 0;
  alignas(8) unsigned char kept_key_[32];
  size_t kept_key_size_ = 0;
  // The chunk being filled, as far as a job can be added to it without handing it on: the
  // free bytes from `room_` to `room_end_` and the jobs it still takes. Kept by the
  // appending thread; the pipeline counts them into the chunk before anything else.
  char* room_ = nullptr;
  char* room_end_ = nullptr;
  size_t jobs_left_ = 0;
};
