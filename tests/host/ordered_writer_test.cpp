// The ordered file pipeline: texts, stream writes and formatting jobs reach the file in the
// order they were appended, however many chunks are in flight; a flush returns with all of it
// handed to the system; a close drains first; a failed write is kept and stops the stream.
#include "host/ordered_writer.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/temp_folder.h"

namespace {

struct Folder : TempFolder {
  Folder() : TempFolder("vestor-ordered") {}
};

// A job's record: a number, and how many times its line repeats the number's text.
struct Numbered {
  uint64_t n;
  uint32_t repeats;
};

std::string numbered_text(const Numbered& r) {
  std::string line = "job";
  for (uint32_t i = 0; i < r.repeats; ++i) line += " " + std::to_string(r.n);
  return line + "\n";
}

// A record whose size is not a multiple of any alignment: what follows it in a chunk starts
// where it should.
struct Odd {
  char letters[3];
};

size_t format_odd(const void* record, char* out, size_t size) {
  Odd r;
  std::memcpy(&r, record, sizeof r);
  return static_cast<size_t>(std::snprintf(out, size, "odd %.3s\n", r.letters));
}

size_t format_numbered(const void* record, char* out, size_t size) {
  Numbered r;
  std::memcpy(&r, record, sizeof r);
  const std::string text = numbered_text(r);
  if (text.size() < size) std::memcpy(out, text.c_str(), text.size() + 1);
  return text.size();
}

// Appends item `i` of a mixed run: mostly jobs (of both forms), some texts, some stream writes,
// some records of odd size, now and then a line longer than a job is first given room for, and
// one text larger than a chunk.
void append_item(OrderedWriter& w, std::FILE* stream, uint64_t i, std::string& expected) {
  if (i % 7 == 3) {
    const std::string text = "text " + std::to_string(i) + "\n";
    w.append_text(text.data(), text.size());
    expected += text;
  } else if (i % 13 == 5) {
    std::fprintf(stream, "stream %llu\n", static_cast<unsigned long long>(i));
    expected += "stream " + std::to_string(i) + "\n";
  } else if (i % 11 == 7) {
    const Odd r{{static_cast<char>('a' + i % 26), static_cast<char>('a' + i / 26 % 26), 'z'}};
    if (i % 2 == 0)
      w.append_job(format_odd, r);
    else
      w.append_job(format_odd, &r, sizeof r);
    expected += "odd " + std::string(r.letters, 3) + "\n";
  } else if (i == 20011) {
    const std::string text(3 << 20, 'L');
    std::fputs(text.c_str(), stream);
    expected += text;
  } else {
    const Numbered r{i, i % 997 == 0 ? 200u : 1u};
    if (i % 2 == 0)
      w.append_job(format_numbered, r);  // copied in place
    else
      w.append_job(format_numbered, &r, sizeof r);
    expected += numbered_text(r);
  }
}

TEST(OrderedWriter, KeepsTheOrderOfMixedItemsAcrossManyChunks) {
  for (int workers : {1, 4}) {
    Folder dir;
    std::FILE* f = dir.create("out.txt");
    ASSERT_NE(f, nullptr);
    std::fputs("buffered before\n", f);  // what the stream held comes first
    std::string expected = "buffered before\n";
    OrderedWriter w(f, workers);
    std::FILE* stream = w.stream();
    ASSERT_NE(stream, nullptr);
    for (uint64_t i = 0; i < 60000; ++i) append_item(w, stream, i, expected);
    EXPECT_EQ(std::fclose(stream), 0);
    const std::string got = dir.read("out.txt");
    ASSERT_EQ(got.size(), expected.size()) << workers << " workers";
    EXPECT_TRUE(got == expected) << workers << " workers: first difference at "
                                 << std::mismatch(got.begin(), got.end(), expected.begin()).first -
                                        got.begin();
  }
}

TEST(OrderedWriter, FlushReturnsWithEverythingInTheFile) {
  Folder dir;
  std::FILE* f = dir.create("out.txt");
  ASSERT_NE(f, nullptr);
  OrderedWriter w(f, 2);
  std::FILE* stream = w.stream();
  ASSERT_NE(stream, nullptr);
  std::string expected;
  w.flush();  // nothing appended: returns at once
  EXPECT_EQ(dir.read("out.txt"), "");
  // A partial chunk, a chunk and a half, a text alone: each in the file once flushed.
  for (uint64_t count : {uint64_t{3}, uint64_t{6000}, uint64_t{1}}) {
    for (uint64_t i = 0; i < count; ++i) append_item(w, stream, i, expected);
    w.flush();
    EXPECT_EQ(dir.read("out.txt"), expected) << count;
  }
  EXPECT_EQ(w.close(), 0);
  EXPECT_EQ(w.descriptor(), -1);
  // Closed: the stream fails and the file keeps what it had.
  EXPECT_LT(std::fputs("late\n", stream), 0);
  w.append_text("late\n", 5);
  EXPECT_EQ(w.close(), 0) << "a second close says the same";
  EXPECT_EQ(std::fclose(stream), 0);
  EXPECT_EQ(dir.read("out.txt"), expected);
}

TEST(OrderedWriter, ClosingDrainsEverythingThenClosesTheFile) {
  Folder dir;
  std::FILE* f = dir.create("out.txt");
  ASSERT_NE(f, nullptr);
  std::string expected;
  {
    OrderedWriter w(f, 3);
    for (uint64_t i = 0; i < 10000; ++i) append_item(w, w.stream(), i, expected);
    // Destroyed with its stream open: the stream is closed and the pipeline drained.
  }
  EXPECT_EQ(dir.read("out.txt"), expected);
}

TEST(OrderedWriter, AFailedWriteIsKeptAndStopsTheStream) {
  std::FILE* f = std::fopen("/dev/full", "w");
  ASSERT_NE(f, nullptr);
  OrderedWriter w(f, 1);
  std::FILE* stream = w.stream();
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(w.error(), 0);
  EXPECT_GE(w.descriptor(), 0);
  std::string expected;
  for (uint64_t i = 0; i < 100; ++i) append_item(w, stream, i, expected);
  w.flush();
  EXPECT_EQ(w.error(), ENOSPC);
  EXPECT_LT(std::fputs("more\n", stream), 0);
  EXPECT_NE(std::ferror(stream), 0);
  EXPECT_EQ(w.close(), ENOSPC);
  EXPECT_NE(std::fclose(stream), 0) << "the close reports the failed write";
}

// A record pointing to a kept value: each line shows the value as it was when it was appended,
// though the value changes while earlier lines wait to be formatted.
struct Scaled {
  const uint64_t* factor;
  uint64_t n;
};

size_t format_scaled(const void* record, char* out, size_t size) {
  Scaled r;
  std::memcpy(&r, record, sizeof r);
  return static_cast<size_t>(std::snprintf(out, size, "%llu\n",
                                           static_cast<unsigned long long>(r.n * *r.factor)));
}

TEST(OrderedWriter, KeptValuesStayAsTheLinesSawThem) {
  Folder dir;
  std::FILE* f = dir.create("out.txt");
  ASSERT_NE(f, nullptr);
  std::string expected;
  OrderedWriter w(f, 4);
  const uint64_t* previous = nullptr;
  for (uint64_t i = 0; i < 20000; ++i) {
    const uint64_t factor = 1 + i / 3000;
    const uint64_t* kept = w.keep(factor);
    EXPECT_EQ(kept == previous, i % 3000 != 0) << "a copy only when the value changes, at " << i;
    previous = kept;
    w.append_job(format_scaled, Scaled{kept, i});
    expected += std::to_string(i * factor) + "\n";
  }
  EXPECT_EQ(w.close(), 0);
  EXPECT_EQ(dir.read("out.txt"), expected);
}

// A value made from a key is made again only when the key changes, or when keep() kept another
// value since: the lines see the value their key gives.
TEST(OrderedWriter, AValueMadeFromAKeyIsMadeOnlyWhenTheKeyChanges) {
  Folder dir;
  std::FILE* f = dir.create("out.txt");
  ASSERT_NE(f, nullptr);
  std::string expected;
  OrderedWriter w(f, 2);
  int made = 0;
  for (uint64_t i = 0; i < 9000; ++i) {
    const uint32_t key[] = {static_cast<uint32_t>(i / 3000), 7};
    if (i == 4500) w.keep(uint64_t{99});  // another value kept between two of the same key
    const uint64_t* factor = w.keep_made_from(key, [&] {
      ++made;
      return uint64_t{key[0] + 1};
    });
    w.append_job(format_scaled, Scaled{factor, i});
    expected += std::to_string(i * (i / 3000 + 1)) + "\n";
  }
  EXPECT_EQ(made, 4) << "three keys, and once more after the other value";
  EXPECT_EQ(w.close(), 0);
  EXPECT_EQ(dir.read("out.txt"), expected);
}

TEST(OrderedWriter, ARecordTooLargeIsRefusedAsAFailedWrite) {
  Folder dir;
  std::FILE* f = dir.create("out.txt");
  ASSERT_NE(f, nullptr);
  OrderedWriter w(f, 1);
  char record[OrderedWriter::kRecordLimit + 1] = {};
  w.append_job(format_numbered, record, sizeof record);
  EXPECT_EQ(w.error(), EINVAL);
  EXPECT_EQ(w.close(), EINVAL);
}

}  // namespace
