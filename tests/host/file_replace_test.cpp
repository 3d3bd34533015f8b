// Files replaced whole and small files read whole: what a rename keeps, and which paths are
// read at all.
#include "host/file_replace.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "host/temp_folder.h"

namespace {

struct Folder : TempFolder {
  Folder() : TempFolder("vestor-replace") {}
};

TEST(FileReplace, KeepsTheModeAndFollowsALink) {
  Folder f;
  f.write("real.cfg", "old");
  ASSERT_EQ(::chmod(f.at("real.cfg").c_str(), 0600), 0);
  std::filesystem::create_symlink(f.at("real.cfg"), f.at("vestor.cfg"));
  // The save goes through the link's name, and the checks below look at both ends: the link must
  // still be a link, and the file behind it must hold the new text with its old 0600. Renaming a
  // new file straight over "vestor.cfg" would turn the link into a plain file and leave "real.cfg"
  // old.
  ASSERT_EQ(replace_file(f.path, "vestor.cfg", "new text"), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(f.at("vestor.cfg")));
  std::string got;
  EXPECT_EQ(read_small_file(f.path, "vestor.cfg", 100, got), SmallFileRead::Read);
  EXPECT_EQ(got, "new text");
  struct stat st{};
  ASSERT_EQ(::stat(f.at("real.cfg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(std::filesystem::exists(f.at("real.cfg.tmp")));
  // A folder in the way is not replaced.
  std::filesystem::create_directory(f.at("folder"));
  // The result is 0 on success, so any other value counts as the refusal here; the folder must
  // also still be there afterwards.
  EXPECT_NE(replace_file(f.path, "folder", "x"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(f.at("folder")));
}

TEST(FileReplace, NothingPlantedUnderATemporaryNameIsOpened) {
  // A FIFO (its reading end held open, so that opening it for writing would not wait) and
  // another user's file, both under the names a temporary file once had.
  Folder f;
  ASSERT_EQ(::mkfifo(f.at("vestor.ini.tmp").c_str(), 0666), 0);
  int reader = ::open(f.at("vestor.ini.tmp").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  f.write("vestor.cfg.tmp", "planted");
  // Unlike the mode given to mkfifo, chmod's is not cut down by the umask, so the planted file
  // really is writable by everyone.
  ASSERT_EQ(::chmod(f.at("vestor.cfg.tmp").c_str(), 0666), 0);
  const bool root = ::geteuid() == 0;
  // Giving a file to another user needs root. In other runs the planted file stays the test's own,
  // and its unchanged text is what shows it was left alone.
  if (root) {
    ASSERT_EQ(::chown(f.at("vestor.cfg.tmp").c_str(), 65534, 65534), 0);
  }

  for (const char* name : {"vestor.ini", "vestor.cfg"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(replace_file(f.path, name, "saved"), 0);
    struct stat st{};
    // lstat does not follow links, so a link left under the saved name would fail the regular file
    // check instead of passing as its target.
    ASSERT_EQ(::lstat(f.at(name).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(f.read(name), "saved");
  }
  char got[16];
  // The descriptor is non-blocking: read gives 0 with no writer and -1 with a writer but no data,
  // so only a positive count means that bytes went in.
  EXPECT_LE(::read(reader, got, sizeof got), 0) << "the FIFO was written";
  ::close(reader);
  struct stat fifo{};
  ASSERT_EQ(::lstat(f.at("vestor.ini.tmp").c_str(), &fifo), 0);
  EXPECT_TRUE(S_ISFIFO(fifo.st_mode));
  EXPECT_EQ(f.read("vestor.cfg.tmp"), "planted");
}

TEST(FileReplace, ASecretIsOwnerOnlyFromTheStartAndOtherFilesKeepTheirMode) {
  Folder f;
  // With this umask a new file asked for as 0666 comes out as 0640, the mode expected for
  // "new.ini". The umask belongs to the whole process, so the old one is put back at the end.
  const mode_t mask = ::umask(027);
  struct Case {
    const char* name;
    int old_mode;  // -1: no old file
    FileAccess access;
    mode_t mode;
  } cases[] = {
      {"new.ini", -1, FileAccess::Kept, 0640},
      {"shared.ini", 0604, FileAccess::Kept, 0604},
      {"secret.ini", 0644, FileAccess::OwnerOnly, 0600},
      {"new-secret.ini", -1, FileAccess::OwnerOnly, 0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.old_mode >= 0) {
      f.write(c.name, "old");
      ASSERT_EQ(::chmod(f.at(c.name).c_str(), static_cast<mode_t>(c.old_mode)), 0);
    }
    mode_t while_written = 0;
    ASSERT_EQ(replace_file(f.path, c.name, [&](std::FILE* file) {
      struct stat st{};
      ::fstat(::fileno(file), &st);
      // The mode is taken while the writer runs, before any text is in the file. A secret narrowed
      // to 0600 only after writing would pass the later stat but fail this.
      while_written = st.st_mode & 07777;
      std::fputs("text", file);
    }, c.access), 0);
    struct stat st{};
    ASSERT_EQ(::stat(f.at(c.name).c_str(), &st), 0);
    EXPECT_EQ(while_written, c.mode);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
  }
  ::umask(mask);
}

TEST(FileReplace, ReadsOnlySmallRegularFiles) {
  Folder f;
  f.write("small", "abc");
  // One byte over the limit of 100 passed below.
  f.write("large", std::string(101, 'x'));
  std::filesystem::create_directory(f.at("folder"));
  // Nothing ever writes to this FIFO, so a reader that opened it in blocking mode would hang the
  // test.
  ASSERT_EQ(::mkfifo(f.at("fifo").c_str(), 0644), 0);
  const struct {
    const char* name;
    SmallFileRead expected;
  } cases[] = {
      {"small", SmallFileRead::Read},       {"missing", SmallFileRead::Missing},
      {"folder", SmallFileRead::NotAFile},  {"fifo", SmallFileRead::NotAFile},
      {"large", SmallFileRead::TooLarge},
  };
  for (const auto& c : cases) {
    // Filled beforehand so that a refused read has to empty the string, not just leave it
    // untouched.
    std::string got = "left over";
    EXPECT_EQ(read_small_file(f.path, c.name, 100, got), c.expected) << c.name;
    EXPECT_EQ(got, c.expected == SmallFileRead::Read ? "abc" : "") << c.name;
  }
}

}  // namespace
