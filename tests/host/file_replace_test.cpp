// Files replaced whole and small files read whole: what a rename keeps, and which paths are
// read at all.
#include "host/file_replace.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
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
  EXPECT_NE(replace_file(f.path, "folder", "x"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(f.at("folder")));
}

TEST(FileReplace, ReadsOnlySmallRegularFiles) {
  Folder f;
  f.write("small", "abc");
  f.write("large", std::string(101, 'x'));
  std::filesystem::create_directory(f.at("folder"));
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
    std::string got = "left over";
    EXPECT_EQ(read_small_file(f.path, c.name, 100, got), c.expected) << c.name;
    EXPECT_EQ(got, c.expected == SmallFileRead::Read ? "abc" : "") << c.name;
  }
}

}  // namespace
