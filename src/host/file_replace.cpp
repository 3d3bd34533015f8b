#include "host/file_replace.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>

#include "host/shared_file.h"

namespace {

std::string in_dir(const std::string& dir, const std::string& name) {
  return (dir.empty() || name.empty() || name.front() == '/') ? name : dir + "/" + name;
}

// The file a rename must replace: the target of a link, so that a linked settings file stays
// linked.
std::string replacement_target(const std::string& path) {
  // lstat looks at the link itself, where stat would report its target. A link that cannot be
  // resolved is returned as it stands.
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

// The mode a new file gets from this process's umask (0666 less the umask's bits), read from
// the system so that the umask itself is never changed, not even for a moment.
mode_t new_file_mode() {
  mode_t mask = 022;
  if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (std::fgets(line, sizeof line, f) != nullptr) {
      unsigned value = 0;
      if (std::sscanf(line, "Umask: %o", &value) == 1) {
        mask = static_cast<mode_t>(value);
        break;
      }
    }
    std::fclose(f);
  }
  return 0666 & ~mask;
}

}  // namespace

int replace_file(const std::string& dir, const std::string& name, const FileWriter& write,
                 FileAccess access) {
  if (name.empty()) return ENOENT;
  std::string target = replacement_target(in_dir(dir, name));
  struct stat old{};
  bool had_old = ::stat(target.c_str(), &old) == 0;
  if (had_old && !S_ISREG(old.st_mode)) return EISDIR;
  // A new file of a name no one could have planted (mkstemp opens only a file it creates,
  // owner-only), in the target's own folder so that the rename stays on its file system.
  std::string temp = target + ".XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  int err = 0;
  // A file that holds no secret gets the old file's mode (the umask's for a new one) before
  // anything is written; one that holds a secret stays owner-only from its creation.
  if (access == FileAccess::Kept &&
      ::fchmod(fd, had_old ? (old.st_mode & 07777) : new_file_mode()) != 0)
    err = errno;
  std::FILE* f = err == 0 ? ::fdopen(fd, "wb") : nullptr;
  if (f == nullptr) {
    if (err == 0) err = errno;
    ::close(fd);
  } else {
    errno = 0;
    write(f);
    if (std::fflush(f) != 0 || std::ferror(f) != 0) err = errno != 0 ? errno : EIO;
    if (err == 0 && ::fsync(::fileno(f)) != 0) err = errno;
    if (std::fclose(f) != 0 && err == 0) err = errno;
  }
  if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) ::unlink(temp.c_str());
  return err;
}

int replace_file(const std::string& dir, const std::string& name, const std::string& content,
                 FileAccess access) {
  return replace_file(dir, name, [&content](std::FILE* f) {
    std::fwrite(content.data(), 1, content.size(), f);
  }, access);
}

SmallFileRead read_small_file(const std::string& dir, const std::string& name, size_t limit,
                              std::string& content) {
  // Only a result of Read makes the content usable: after TooLarge or a read error it may hold
  // part of the file.
  content.clear();
  std::string path = in_dir(dir, name);
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0)
    return errno == ENOENT ? SmallFileRead::Missing : SmallFileRead::CannotOpen;
  // Tested before opening, since opening a FIFO can wait for its other end.
  if (!S_ISREG(st.st_mode)) return SmallFileRead::NotAFile;
  if (static_cast<unsigned long long>(st.st_size) > limit) return SmallFileRead::TooLarge;
  std::FILE* f = open_shared(dir, name, ShareMode::ReadDenyWrite);
  if (f == nullptr) return errno == ENOENT ? SmallFileRead::Missing : SmallFileRead::CannotOpen;
  char chunk[4096];
  size_t n = 0;
  bool too_large = false;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    content.append(chunk, n);
    // A file of exactly the limit passes; past it, reading stops with at most one chunk too many
    // in memory.
    if (content.size() > limit) {
      too_large = true;  // it grew since it was looked at
      break;
    }
  }
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (too_large) return SmallFileRead::TooLarge;
  return failed ? SmallFileRead::CannotOpen : SmallFileRead::Read;
}

int rename_with_suffix(const std::string& dir, const std::string& name, const std::string& suffix) {
  std::string path = in_dir(dir, name);
  // An existing file under the suffixed name is replaced, as rename does.
  return ::rename(path.c_str(), (path + suffix).c_str()) == 0 ? 0 : errno;
}

int descriptor_write_problem(int fd, bool failed, bool check_removed) {
  if (failed) {
    // A stream keeps no reason for a failed write, so the file system is asked whether it is
    // full.
    struct statvfs fs{};
    // f_bavail is the space open to ordinary users, which can run out before f_bfree does. A file
    // system reporting no blocks at all is not judged full.
    if (::fstatvfs(fd, &fs) == 0 && fs.f_blocks > 0 && (fs.f_bavail == 0 || fs.f_bfree == 0))
      return ENOSPC;
    return EIO;
  }
  if (check_removed) {
    struct stat st{};
    // A link count of 0 means the last name is gone while the descriptor still works; a file
    // merely renamed keeps its count.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 0) return ENOENT;
  }
  return 0;
}

int stream_write_problem(std::FILE* f, bool check_removed) {
  if (f == nullptr) return 0;
  return descriptor_write_problem(::fileno(f), std::ferror(f) != 0, check_removed);
}

const char* write_problem_text(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "DISK FULL";
    case ENOENT:
      return "FILE REMOVED";
    default:
      return "WRITE ERROR";
  }
}

long file_size_written(std::FILE* f) {
  struct stat st{};
  if (f == nullptr || ::fstat(::fileno(f), &st) != 0) return -1;
  return static_cast<long>(st.st_size);
}

bool exists_not_regular(const std::string& dir, const std::string& name) {
  struct stat st{};
  // stat follows links, so a link to a folder counts as a folder, and a missing name gives false.
  return ::stat(in_dir(dir, name).c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}
