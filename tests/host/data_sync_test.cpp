// The sync of a file's data to its disk on a thread of its own: what is synced, asks that pile
// up while the disk is slow, and the failures that are and are not a failure.
#include "host/data_sync.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "temp_folder.h"

namespace {

// A sync call standing in for the disk: it records the size of the file it was given, fails
// as told, and can be held until the test lets it go.
struct FakeDisk {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<long> sizes;  // of the file at each call
  std::vector<int> failures;  // errno for the next calls, in order (0: success)
  bool holding = false;
  ino_t inode = 0;  // of the file the calls were given
};
FakeDisk* g_disk = nullptr;

int fake_sync(int fd) {
  FakeDisk& d = *g_disk;
  std::unique_lock<std::mutex> hold(d.lock);
  struct stat st {};
  ::fstat(fd, &st);
  d.inode = st.st_ino;
  d.sizes.push_back(static_cast<long>(st.st_size));
  d.changed.notify_all();
  d.changed.wait(hold, [&d] { return !d.holding; });
  if (d.failures.empty()) return 0;
  int err = d.failures.front();
  d.failures.erase(d.failures.begin());
  if (err == 0) return 0;
  errno = err;
  return -1;
}

struct DataSyncTest : ::testing::Test {
  FakeDisk disk;
  TempFolder folder{"vestor-sync"};
  DataSync sync;
  void SetUp() override {
    g_disk = &disk;
    sync.set_call(fake_sync);
  }
  void TearDown() override {
    sync.finish();
    g_disk = nullptr;
  }
  size_t calls() {
    std::lock_guard<std::mutex> hold(disk.lock);
    return disk.sizes.size();
  }
  // Waits (a few seconds at most) until the disk has had `n` calls.
  bool wait_for_calls(size_t n) {
    std::unique_lock<std::mutex> hold(disk.lock);
    return disk.changed.wait_for(hold, std::chrono::seconds(5),
                                 [&] { return disk.sizes.size() >= n; });
  }
};

}  // namespace

TEST_F(DataSyncTest, SyncsWhatTheFileHoldsWhenAskedAndOnceMoreAtTheEnd) {
  std::FILE* f = folder.create("cap.dat");
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(sync.start(::fileno(f)));
  std::fputs("12345", f);
  std::fflush(f);
  sync.ask();
  ASSERT_TRUE(wait_for_calls(1));
  std::fputs("678", f);
  std::fclose(f);  // the sync keeps a descriptor of its own
  sync.finish();
  struct stat st {};
  ASSERT_EQ(::stat(folder.at("cap.dat").c_str(), &st), 0);
  EXPECT_EQ(disk.inode, st.st_ino);
  EXPECT_EQ(disk.sizes, (std::vector<long>{5, 8}));
  EXPECT_EQ(sync.syncs(), 2u);
  EXPECT_EQ(sync.error(), 0);
  sync.ask();  // after the end: nothing
  sync.finish();
  EXPECT_EQ(calls(), 2u);
}

TEST_F(DataSyncTest, AsksWhileTheDiskIsSlowAreMetByOneMoreSync) {
  std::FILE* f = folder.create("cap.dat");
  ASSERT_TRUE(sync.start(::fileno(f)));
  {
    std::lock_guard<std::mutex> hold(disk.lock);
    disk.holding = true;
  }
  sync.ask();
  ASSERT_TRUE(wait_for_calls(1));
  for (int i = 0; i < 100; ++i) sync.ask();  // none of them waits for the held disk
  {
    std::lock_guard<std::mutex> hold(disk.lock);
    disk.holding = false;
  }
  disk.changed.notify_all();
  ASSERT_TRUE(wait_for_calls(2));
  sync.finish();
  EXPECT_EQ(calls(), 3u) << "the held sync, one for the hundred asks, the last";
  std::fclose(f);
}

TEST_F(DataSyncTest, FailuresOfTheDiskAreKeptAndAFileWithoutOneIsNot) {
  struct Case {
    const char* what;
    std::vector<int> failures;
    std::vector<size_t> calls_after;  // the disk's calls after each of three asks
    size_t calls;                     // and after the end
    int error;
  } cases[] = {
      {"the disk fails: kept, and no sync after it", {EIO}, {1, 1, 1}, 1, EIO},
      {"no room for what was handed", {0, ENOSPC}, {1, 2, 2}, 2, ENOSPC},
      {"interrupted, then done", {EINTR, 0}, {2, 3, 4}, 5, 0},
      {"not a file on a disk: left unsynced", {EINVAL}, {1, 1, 1}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::FILE* f = folder.create("cap.dat");
    {
      std::lock_guard<std::mutex> hold(disk.lock);
      disk.sizes.clear();
      disk.failures = c.failures;
    }
    ASSERT_TRUE(sync.start(::fileno(f)));
    for (size_t n : c.calls_after) {
      sync.ask();
      wait_for_calls(n);  // each ask met before the next, so that none is merged into another
    }
    sync.finish();
    EXPECT_EQ(sync.error(), c.error);
    EXPECT_EQ(calls(), c.calls);
    std::fclose(f);
  }
}

TEST(DataSync, RealSyncOfAFileAndOfAPipe) {
  TempFolder folder("vestor-sync");
  std::FILE* f = folder.create("cap.dat");
  ASSERT_NE(f, nullptr);
  DataSync sync;
  ASSERT_TRUE(sync.start(::fileno(f)));
  std::fputs("bytes", f);
  std::fflush(f);
  sync.ask();
  sync.finish();
  EXPECT_EQ(sync.error(), 0);
  EXPECT_GE(sync.syncs(), 1u);
  std::fclose(f);

  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  ASSERT_TRUE(sync.start(pipe_ends[1]));
  sync.ask();
  sync.finish();
  EXPECT_EQ(sync.error(), 0) << "a pipe has no disk: not a failure";
  EXPECT_EQ(sync.syncs(), 0u);
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);

  EXPECT_FALSE(sync.start(-1));
  sync.ask();
  sync.finish();
  EXPECT_EQ(sync.syncs(), 0u);
}
