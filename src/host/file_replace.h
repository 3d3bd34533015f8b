// Files written whole and files written as they go: replacing a file by a rename so that it is
// never left half written, reading a small file whole, and telling why a stream stopped taking
// bytes.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// What fills a file: formatted writes into the open stream (which may also narrow the file's
// mode, as a file holding a secret does).
using FileWriter = std::function<void(std::FILE*)>;

// Who may read a file that replaces another: the replaced file's readers (its mode, the
// umask's for a new file), or its owner only, from the moment it is created (a file that
// holds a password).
enum class FileAccess { Kept, OwnerOnly };

// Has `write` fill a new temporary file of a name no one else could have made beside `name`
// (in `dir` for a relative name), makes it durable and renames it over `name`. A link is
// followed. Nothing already there under a temporary name is ever opened. Returns 0, or the
// errno of the step that failed; the old file is then untouched and the temporary file is
// removed.
int replace_file(const std::string& dir, const std::string& name, const FileWriter& write,
                 FileAccess access = FileAccess::Kept);
// The same with a text.
int replace_file(const std::string& dir, const std::string& name, const std::string& content,
                 FileAccess access = FileAccess::Kept);

enum class SmallFileRead {
  Read,        // `content` holds the whole file
  Missing,     // no such file
  NotAFile,    // a folder, a FIFO, a device...
  TooLarge,    // more than `limit` bytes
  CannotOpen,  // no permission, locked by a writer, an error while reading
};

// Reads a regular file of at most `limit` bytes, shared for reading only. Never blocks on a
// FIFO or a device: only regular files are opened.
SmallFileRead read_small_file(const std::string& dir, const std::string& name, size_t limit,
                              std::string& content);

// Renames `name` to `name` + `suffix` in the same folder; 0 or the errno.
int rename_with_suffix(const std::string& dir, const std::string& name, const std::string& suffix);

// Why a stream that is being written has stopped: 0 while it is sound; ENOSPC after a failed
// write on a full file system, EIO after any other failed write (the stream's error flag);
// with `check_removed`, ENOENT when its file has been removed from its folder.
int stream_write_problem(std::FILE* f, bool check_removed);
// The same for a file written through its descriptor `fd`, where `failed` says a write failed.
int descriptor_write_problem(int fd, bool failed, bool check_removed);

// "DISK FULL", "FILE REMOVED" or "WRITE ERROR" for an errno from the functions above.
const char* write_problem_text(int err);

// The bytes of an open stream's file that have reached the file (its size, not counting what
// the stream still buffers); -1 when it cannot be told.
long file_size_written(std::FILE* f);

// True when `name` (in `dir` for a relative name) exists and is not a regular file: a
// folder, a FIFO, a device. Such a file is not recorded into.
bool exists_not_regular(const std::string& dir, const std::string& name);
