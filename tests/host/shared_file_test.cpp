/*
 * Checks which opens open_shared refuses while a file is held for writing, and what each writing
 * mode does to text already in the file. Attempts that must meet another program's hold run in a
 * forked child while the parent keeps its own stream open. Each test works in a temporary folder
 * named after the process id and deletes it as its last step.
 */
#include "host/shared_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Opens a file in a child process (locks are per open file, so a second process is the
// faithful "other program").
bool opens_in_other_process(const std::string& dir, const std::string& name, ShareMode mode) {
  pid_t pid = fork();
  if (pid == 0) {
    std::FILE* f = open_shared(dir, name, mode);
    // The exit status is the only result the parent sees. _exit skips the exit handlers and the
    // stdio buffers inherited through fork, so the child cannot write out text that belongs to the
    // parent's streams.
    _exit(f != nullptr ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal counts as a failed open.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
  // Runs after fclose, so it checks that a closed file can be opened for reading by another
  // process.
  EXPECT_TRUE(opens_in_other_process(dir.string(), "cap.dat", ShareMode::ReadDenyWrite));
  // Reading does not create a missing file, and writing does not create a missing folder: both
  // give nullptr.
  EXPECT_EQ(open_shared(dir.string(), "missing.dat", ShareMode::ReadDenyWrite), nullptr);
  EXPECT_EQ(open_shared((dir / "no-such-folder").string(), "x", ShareMode::WriteDenyWrite), nullptr);
  std::filesystem::remove_all(dir);
}

// What each writing mode leaves of a file that is there already, and of one another writer holds.
TEST(SharedFile, WritingModesKeepOrCutWhatIsThere) {
  auto dir = std::filesystem::temp_directory_path() / ("vestor-cut-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto path = dir / "LLA.TXT";
  struct Case {
    const char* what;
    ShareMode mode;
    const char* before;  // nullptr: no file
    const char* after;   // once "new" is written
  };
  const Case cases[] = {
      {"write over a file", ShareMode::WriteDenyWrite, "old text", "new"},
      {"write an empty file", ShareMode::WriteDenyWrite, "", "new"},
      {"write a new file", ShareMode::WriteDenyWrite, nullptr, "new"},
      {"create over a file", ShareMode::CreateReadWriteDenyWrite, "old text", "new"},
      {"create a new file", ShareMode::CreateReadWriteDenyWrite, nullptr, "new"},
      {"append to a file", ShareMode::AppendDenyWrite, "old ", "old new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without the file, so a null `before` really means a new file and no text
    // carries over from the case above.
    std::filesystem::remove(path);
    if (c.before != nullptr) std::ofstream(path, std::ios::binary) << c.before;
    std::FILE* f = open_shared(dir.string(), "LLA.TXT", c.mode);
    ASSERT_NE(f, nullptr);
    std::fputs("new", f);
    // Closing writes out the buffered "new"; read before this, the file could still lack it.
    std::fclose(f);
    EXPECT_EQ(contents(path), c.after);
  }

  // A file another writer holds is neither cut nor written.
  std::FILE* held = open_shared(dir.string(), "LLA.TXT", ShareMode::AppendDenyWrite);
  ASSERT_NE(held, nullptr);
  for (ShareMode mode : {ShareMode::WriteDenyWrite, ShareMode::CreateReadWriteDenyWrite})
    EXPECT_FALSE(opens_in_other_process(dir.string(), "LLA.TXT", mode));
  std::fclose(held);
  // "old new" is what the append case left, so that case has to stay last in the table. A mode
  // that cut the file before finding it held would leave it empty here.
  EXPECT_EQ(contents(path), "old new");
  std::filesystem::remove_all(dir);
}
