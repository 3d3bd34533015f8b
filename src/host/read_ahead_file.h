// A file whose bytes are taken as they stand in memory: a playback reads its capture file this
// way while the main loop decodes. A regular file the system maps is read in place through a
// window of it mapped into memory (no copy at all), a thread of its own mapping the next
// window ahead and unmapping the last; any other (a FIFO, a file the system does not map, an
// empty one) is read ahead by a thread of its own into a small ring of blocks, so that the
// taker only ever takes what is already in memory.
//
// Ownership and locking: the reading thread alone fills a free block and the caller alone
// takes from the oldest filled one; which blocks are filled, the end of the file, a read error
// and the requests to stop or reposition are kept under one mutex, with a condition variable
// each way (one hand-over per block). The caller's place inside its block is the caller's
// alone, and so is the mapped window. Every function below is for one thread, the caller's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>

#include "host/mapped_file_window.h"
#include "host/window_keeper.h"

class ReadAheadFile {
 public:
  // Measured with a capture in the page cache: the reading copies fastest into a ring that
  // stays in the processor's own cache (well under 128 KiB in all), and a ring of several
  // blocks lets the thread sleep while half of it is still to be taken.
  static constexpr size_t kDefaultBlockBytes = 16 * 1024;
  static constexpr size_t kDefaultBlocks = 6;
  // A mapped file is mapped this much at a time: few enough mappings that their cost does not
  // show, a window small beside the address space.
  static constexpr size_t kDefaultWindowBytes = 8u << 20;

  // bytes() gives at most `block_bytes` at a time. `window_bytes` 0: never mapped.
  explicit ReadAheadFile(size_t block_bytes = kDefaultBlockBytes, size_t blocks = kDefaultBlocks,
                         size_t window_bytes = kDefaultWindowBytes);
  // Stops reading first (see stop).
  ~ReadAheadFile();
  ReadAheadFile(const ReadAheadFile&) = delete;
  ReadAheadFile& operator=(const ReadAheadFile&) = delete;

  // Starts reading `file` from where its descriptor stands, through a duplicate of the
  // descriptor: the stream must not be read or repositioned meanwhile, and may be closed
  // once stop() has returned. A file that is not a regular file (a FIFO) is read when its
  // bytes are asked for, with no thread. A reader already started is stopped first.
  // A mapped file shortened beneath its window: the bytes given when a page that is gone was
  // touched read as zeros from there, and the bytes then end there as at the file's end; a
  // page that cannot be read ends the bytes as a read error does.
  void start(std::FILE* file);
  // Stops and joins the reading thread and drops every block; bytes() is then empty.
  void stop();
  bool started() const;
  // Whether the file is read through a mapped window.
  bool mapped() const { return mapping_; }

  // The bytes read and not yet taken, waiting for the next block when none are left; empty at
  // the end of the file or after a read error. The view stays valid until the next call of
  // bytes(), seek() or stop(). At the end of the file the file is read once more at the time
  // of the call, so that a file that grew meanwhile plays on as a stream would.
  std::span<const uint8_t> bytes();
  // Takes the first `n` of the bytes bytes() gave (at most all of them).
  void take(size_t n);
  // Reads on from `position` (bytes from the start of the file): nothing read before is
  // given after this. False, with nothing changed, when the file cannot go there.
  bool seek(int64_t position);

 private:
  struct Shared;
  std::span<const uint8_t> mapped_bytes();
  void read_from_here_on(int64_t position);

  std::unique_ptr<Shared> shared_;
  // The mapped file: the window, and the place in the file of current_.
  const size_t window_bytes_;
  bool mapping_ = false;
  MappedFileWindow window_;
  int64_t current_position_ = 0;
  WindowKeeper keeper_;
  // The caller's: the block it takes from and its place in it.
  const uint8_t* current_ = nullptr;
  size_t at_ = 0;
  size_t end_ = 0;
};
