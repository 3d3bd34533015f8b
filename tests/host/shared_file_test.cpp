#include "host/shared_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace {

// Opens a file in a child process (locks are per open file, so a second process is the
// faithful "other program").
bool opens_in_other_process(const std::string& dir, const std::string& name, ShareMode mode) {
  pid_t pid = fork();
  if (pid == 0) {
    std::FILE* f = open_shared(dir, name, mode);
    _exit(f != nullptr ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(SharedFile, WriterDeniesOtherWritersButNotReaders) {
  auto dir = std::filesystem::temp_directory_path() / ("vestor-share-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::FILE* w = open_shared(dir.string(), "cap.dat", ShareMode::WriteDenyWrite);
  ASSERT_NE(w, nullptr);
  std::fputs("abc", w);
  std::fflush(w);
  EXPECT_FALSE(opens_in_other_process(dir.string(), "cap.dat", ShareMode::WriteDenyWrite));
  std::fclose(w);
  EXPECT_TRUE(opens_in_other_process(dir.string(), "cap.dat", ShareMode::ReadDenyWrite));
  EXPECT_EQ(open_shared(dir.string(), "missing.dat", ShareMode::ReadDenyWrite), nullptr);
  EXPECT_EQ(open_shared((dir / "no-such-folder").string(), "x", ShareMode::WriteDenyWrite), nullptr);
  std::filesystem::remove_all(dir);
}
