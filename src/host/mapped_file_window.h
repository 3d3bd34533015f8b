// A window of a regular file mapped into memory and read in place, with no copy: a playback
// reads its capture file this way when the system maps it.
//
// A mapped page whose file part is gone (the file was shortened beneath the window) or cannot
// be read (an input/output error) stops the program with SIGBUS when it is touched. The window
// guards against that: a handler of the signal, installed with the first window, puts zeros in
// place of the window's pages from the one touched to the window's end and marks the window
// lost, and the reading goes on; the owner sees lost() and asks the file what happened. A
// SIGBUS at an address outside every window goes to the handler that was there before.
//
// Ownership: a window is its owner's, for one thread; the handler reads the windows' bounds,
// which are atomics, and only from the thread that touched the page.
#pragma once

#include <cstddef>
#include <cstdint>

class MappedFileWindow {
 public:
  MappedFileWindow() = default;
  ~MappedFileWindow();
  MappedFileWindow(const MappedFileWindow&) = delete;
  MappedFileWindow& operator=(const MappedFileWindow&) = delete;
  // A window moves with its guard: the handler's record goes with the mapping.
  MappedFileWindow(MappedFileWindow&& other) noexcept { swap(other); }
  MappedFileWindow& operator=(MappedFileWindow&& other) noexcept {
    swap(other);
    return *this;
  }
  void swap(MappedFileWindow& other) noexcept;

  // Maps up to `length` bytes of `fd` from `position` on (as far as the file's size
  // `file_size` goes), replacing what was mapped. False, with nothing mapped, when there is
  // nothing there or the system does not map the file.
  bool map(int fd, int64_t position, size_t length, int64_t file_size);
  void unmap();
  // Puts the window's pages in place in the page tables now (reading them from the disk when
  // they are not in memory), so that the reader of the window takes no page faults; pages the
  // file no longer has are left for the guard. Any thread may do this while the owner reads.
  void populate() const;

  bool mapped() const { return data_ != nullptr; }
  // The file's bytes from begin() to end() are at data() on.
  int64_t begin() const { return begin_; }
  int64_t end() const { return begin_ + static_cast<int64_t>(size_); }
  const uint8_t* data() const { return data_; }
  // A page of the window was found gone since it was mapped: from there on it reads as zeros.
  bool lost() const;

 private:
  int slot_ = -1;               // the handler's record of this window
  void* mapping_ = nullptr;     // from the page boundary at or before begin_
  size_t mapping_bytes_ = 0;
  const uint8_t* data_ = nullptr;
  int64_t begin_ = 0;
  size_t size_ = 0;
};
