#include "host/read_ahead_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "host/mapped_file_window.h"
#include "host/shared_file.h"
#include "host/temp_folder.h"

namespace {

class ReadAheadFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("vestor-read-ahead-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // Random bytes, so that a byte from the wrong place shows.
  static std::vector<uint8_t> random_bytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> out(n);
    for (uint8_t& b : out) b = static_cast<uint8_t>(rng());
    return out;
  }

  void append(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::FILE* f = std::fopen(path(name).c_str(), "ab");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  std::FILE* open_for_playback(const std::string& name) const {
    return open_shared(dir_.string(), name, ShareMode::ReadDenyWrite);
  }

  // Takes up to `limit` bytes, in takes of at most `take` bytes.
  static std::vector<uint8_t> take_all(ReadAheadFile& r, size_t take = SIZE_MAX,
                                       size_t limit = SIZE_MAX) {
    std::vector<uint8_t> got;
    while (got.size() < limit) {
      std::span<const uint8_t> b = r.bytes();
      if (b.empty()) break;
      size_t n = std::min({b.size(), take, limit - got.size()});
      got.insert(got.end(), b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n));
      r.take(n);
    }
    return got;
  }

  std::filesystem::path dir_;
};

}  // namespace

// Random takes and seeks against what the file holds, read ahead (window 0) with blocks from
// one byte to the program's own size, the reader often in the middle of a block when the seek
// comes; and mapped, with windows from one page (the bytes often crossing into the next
// window) to the program's own size.
TEST_F(ReadAheadFileTest, GivesTheFileInOrderThroughRandomTakesAndSeeks) {
  struct Ring {
    size_t block_bytes, blocks, window_bytes, file_bytes;
  };
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  for (Ring ring : {Ring{1, 1, 0, 3000}, Ring{7, 2, 0, 20'000}, Ring{4096, 4, 0, 300'000},
                    Ring{ReadAheadFile::kDefaultBlockBytes, ReadAheadFile::kDefaultBlocks, 0,
                         1'000'000},
                    Ring{1, 1, page, 3 * page + 5}, Ring{1000, 1, 3 * page, 100'000},
                    Ring{ReadAheadFile::kDefaultBlockBytes, ReadAheadFile::kDefaultBlocks,
                         ReadAheadFile::kDefaultWindowBytes, 1'000'000}}) {
    SCOPED_TRACE(std::to_string(ring.block_bytes) + " x " + std::to_string(ring.blocks) +
                 ", window " + std::to_string(ring.window_bytes));
    const std::vector<uint8_t> file = random_bytes(ring.file_bytes, 1);
    std::filesystem::remove(path("cap.dat"));
    append("cap.dat", file);
    std::FILE* f = open_for_playback("cap.dat");
    ASSERT_NE(f, nullptr);
    ReadAheadFile reader(ring.block_bytes, ring.blocks, ring.window_bytes);
    reader.start(f);
    EXPECT_EQ(reader.mapped(), ring.window_bytes > 0);
    std::mt19937 rng(static_cast<unsigned>(ring.block_bytes));
    size_t position = 0;
    int seeks = 0;
    while (position < file.size()) {
      if (rng() % 8 == 0 && seeks < 200) {
        position = rng() % file.size();
        ASSERT_TRUE(reader.seek(static_cast<int64_t>(position)));
        ++seeks;
        continue;
      }
      std::span<const uint8_t> b = reader.bytes();
      ASSERT_FALSE(b.empty()) << "at " << position;
      size_t n = std::min<size_t>(b.size(), 1 + rng() % (ring.file_bytes / 30));
      ASSERT_LE(position + b.size(), file.size());
      ASSERT_TRUE(std::equal(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n),
                             file.begin() + static_cast<std::ptrdiff_t>(position)))
          << "at " << position;
      reader.take(n);
      position += n;
    }
    EXPECT_TRUE(reader.bytes().empty());
    EXPECT_TRUE(reader.bytes().empty());
    // Back to the start after the end: the whole file again.
    ASSERT_TRUE(reader.seek(0));
    EXPECT_EQ(take_all(reader, 5000), file);
    reader.stop();
    std::fclose(f);
  }
}

TEST_F(ReadAheadFileTest, ASeekThatCannotBeChangesNothing) {
  const std::vector<uint8_t> file = random_bytes(10'000, 2);
  append("cap.dat", file);
  for (size_t window : {size_t{0}, ReadAheadFile::kDefaultWindowBytes}) {
    std::FILE* f = open_for_playback("cap.dat");
    ASSERT_NE(f, nullptr);
    ReadAheadFile reader(1000, 3, window);
    reader.start(f);
    std::vector<uint8_t> got = take_all(reader, 100, 2500);
    EXPECT_FALSE(reader.seek(-1));
    std::vector<uint8_t> rest = take_all(reader, 333);
    got.insert(got.end(), rest.begin(), rest.end());
    EXPECT_EQ(got, file) << "window " << window;
    reader.stop();
    std::fclose(f);
  }
  // Nothing started: no bytes, no seek.
  ReadAheadFile idle;
  EXPECT_TRUE(idle.bytes().empty());
  EXPECT_FALSE(idle.seek(0));
}

// A file that grows while it is played plays on to its new end, whether it grew before or
// after the reader met its old one, read ahead or mapped (a window of a page: the old end in
// the first window, the new one in the third).
TEST_F(ReadAheadFileTest, AFileThatGrowsPlaysOn) {
  const std::vector<uint8_t> first = random_bytes(5000, 3);
  const std::vector<uint8_t> more = random_bytes(7000, 4);
  std::vector<uint8_t> whole = first;
  whole.insert(whole.end(), more.begin(), more.end());
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  for (auto [caller_at_end, window] : {std::pair{true, size_t{0}}, std::pair{false, size_t{0}},
                                       std::pair{true, page}, std::pair{false, page}}) {
    SCOPED_TRACE(caller_at_end ? "grown after every byte was taken" : "grown while bytes wait");
    SCOPED_TRACE("window " + std::to_string(window));
    std::filesystem::remove(path("cap.dat"));
    append("cap.dat", first);
    std::FILE* f = open_for_playback("cap.dat");
    ASSERT_NE(f, nullptr);
    ReadAheadFile reader(1024, 8, window);  // room for the whole first part
    reader.start(f);
    std::vector<uint8_t> got = take_all(reader, 1024, caller_at_end ? first.size() : 10);
    if (caller_at_end) {
      EXPECT_TRUE(reader.bytes().empty());
    } else {
      // Let the reader meet the old end with the caller still holding bytes.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    append("cap.dat", more);
    std::vector<uint8_t> rest = take_all(reader, 777);
    got.insert(got.end(), rest.begin(), rest.end());
    EXPECT_EQ(got, whole);
    EXPECT_TRUE(reader.bytes().empty());
    reader.stop();
    std::fclose(f);
  }
}

// Stopping while the thread reads returns once it is joined and lets the file go: a writer
// can take it after the caller's own stream is closed. A reader can start again after a stop,
// and one destroyed while it reads stops first.
TEST_F(ReadAheadFileTest, StopWhileReadingJoinsAndLetsTheFileGo) {
  const std::vector<uint8_t> file = random_bytes(1'000'000, 5);
  append("cap.dat", file);
  ReadAheadFile ahead(512, 4, 0);
  ReadAheadFile mapped(512, 4);
  for (int round = 0; round < 4; ++round) {
    ReadAheadFile& reader = round < 3 ? ahead : mapped;
    std::FILE* f = open_for_playback("cap.dat");
    ASSERT_NE(f, nullptr);
    reader.start(f);
    EXPECT_TRUE(reader.started());
    EXPECT_EQ(take_all(reader, 100, 1000),
              std::vector<uint8_t>(file.begin(), file.begin() + 1000));
    std::fclose(f);
    // The reader's own descriptor still holds the file against writers.
    EXPECT_EQ(open_shared(dir_.string(), "cap.dat", ShareMode::AppendDenyWrite), nullptr);
    reader.stop();
    EXPECT_FALSE(reader.started());
    EXPECT_TRUE(reader.bytes().empty());
    std::FILE* w = open_shared(dir_.string(), "cap.dat", ShareMode::AppendDenyWrite);
    EXPECT_NE(w, nullptr);
    if (w != nullptr) std::fclose(w);
  }
  std::FILE* f = open_for_playback("cap.dat");
  ASSERT_NE(f, nullptr);
  {
    ReadAheadFile destroyed(512, 4, 0);
    destroyed.start(f);
    EXPECT_FALSE(destroyed.bytes().empty());
  }
  std::fclose(f);
}

// A FIFO is read when its bytes are wanted, as a stream would: every byte, then its end once
// the writer closes; it cannot be repositioned. A read error ends the bytes as the end does.
TEST_F(ReadAheadFileTest, AFifoIsReadInOrderAndAReadErrorEndsTheBytes) {
  const std::vector<uint8_t> sent = random_bytes(200'000, 6);
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  std::thread writer([&] {
    std::FILE* w = std::fopen(path("fifo").c_str(), "wb");
    if (w == nullptr) return;
    std::fwrite(sent.data(), 1, sent.size(), w);
    std::fclose(w);
  });
  std::FILE* f = std::fopen(path("fifo").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  ReadAheadFile reader(4096, 2);
  reader.start(f);
  EXPECT_FALSE(reader.seek(0));
  EXPECT_EQ(take_all(reader, 1000), sent);
  writer.join();
  reader.stop();
  std::fclose(f);

  std::FILE* folder = std::fopen(dir_.string().c_str(), "rb");  // read() fails: EISDIR
  ASSERT_NE(folder, nullptr);
  reader.start(folder);
  EXPECT_TRUE(reader.bytes().empty());
  reader.stop();
  std::fclose(folder);
}

// A mapped file shortened beneath its window: no SIGBUS reaches the program; the bytes given
// when the gone page was touched read on as zeros from there, then the bytes end as at the
// file's end, and play on from there when the file grows past it.
TEST_F(ReadAheadFileTest, AMappedFileShortenedBeneathItsWindowEndsThereWithoutASignal) {
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const long half = static_cast<long>(page / 2);
  const std::vector<uint8_t> file = random_bytes(8 * page, 7);
  append("cap.dat", file);
  std::FILE* f = open_for_playback("cap.dat");
  ASSERT_NE(f, nullptr);
  ReadAheadFile reader(page / 2, 1, 4 * page);  // half a page at a time, 4 pages mapped
  reader.start(f);
  ASSERT_TRUE(reader.mapped());
  std::vector<uint8_t> got = take_all(reader, SIZE_MAX, page);
  EXPECT_EQ(got, std::vector<uint8_t>(file.begin(), file.begin() + 2 * half));
  ASSERT_EQ(::truncate(path("cap.dat").c_str(), static_cast<off_t>(2 * page)), 0);
  std::vector<uint8_t> rest = take_all(reader);
  // The page still in the file, then the half page given when the next was touched, zeros.
  ASSERT_EQ(rest.size(), page + page / 2);
  EXPECT_TRUE(std::equal(rest.begin(), rest.begin() + 2 * half, file.begin() + 2 * half));
  EXPECT_EQ(std::count(rest.begin() + 2 * half, rest.end(), 0), half);
  EXPECT_TRUE(reader.bytes().empty());
  const std::vector<uint8_t> more = random_bytes(3 * page, 8);
  append("cap.dat", more);  // the file now 5 pages long: the bytes stopped at 2.5
  EXPECT_EQ(take_all(reader), std::vector<uint8_t>(more.begin() + half, more.end()));
  reader.stop();
  std::fclose(f);
}

// A SIGBUS that is not a window's still ends the program.
TEST(MappedFileWindowDeathTest, ABusErrorOutsideTheWindowsStillEndsTheProgram) {
  TempFolder folder("vestor-window");
  folder.write("a.dat", std::string(100, 'a'));
  std::FILE* f = std::fopen(folder.at("a.dat").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  MappedFileWindow window;
  ASSERT_TRUE(window.map(::fileno(f), 0, 100, 100));
  EXPECT_EQ(window.data()[99], 'a');
  EXPECT_DEATH(::raise(SIGBUS), "");
  std::fclose(f);
}
