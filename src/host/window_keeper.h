// A thread that maps the next window of a mapped file ahead of its reader, with the window's
// pages already in the page tables, and unmaps the windows the reader is done with: the
// reader's thread then takes no page faults and makes no mapping calls while it reads on.
//
// Ownership and locking: the window being made is the thread's until it is ready; the ready
// window, the request and the windows to unmap are kept under one mutex, with a condition
// variable each way. The reader's own window is the reader's alone. Every function below is
// for one thread, the reader's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "host/mapped_file_window.h"

class WindowKeeper {
 public:
  WindowKeeper();
  // Stops first (see stop).
  ~WindowKeeper();
  WindowKeeper(const WindowKeeper&) = delete;
  WindowKeeper& operator=(const WindowKeeper&) = delete;

  // Starts the thread for the file `fd` (not taken over: it must stay open until stop()).
  // False when the system gives no thread: the reader then maps its windows itself.
  bool start(int fd);
  // Joins the thread and unmaps every window it holds.
  void stop();
  bool started() const;

  // Asks for the window of `length` bytes from `position` on. Replaces an earlier request.
  void prepare(int64_t position, size_t length);
  // When the window from `position` on is ready (waiting while it is being made), swaps it
  // into `window` and takes the reader's old window to unmap; true then. False, with
  // `window` unchanged, when the thread has none for there (the file ended before it, or
  // the request was for another place).
  bool take(int64_t position, MappedFileWindow& window);
  // Takes `window` to unmap; the reader's is then empty.
  void retire(MappedFileWindow& window);

 private:
  struct Shared;
  std::unique_ptr<Shared> shared_;
};
