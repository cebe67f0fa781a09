// Discovery's kept files: whatever happens to a file between two scans, the
// second scan reads what is on disk now, never what the first one kept.
#include "app/core/discovery/WatchedFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "platform/system/FakeFileEvents.h"
#include "platform/system/InotifyFileEvents.h"
#include "tests/core/CoreTestSupport.h"

namespace gp {
namespace {

std::unique_ptr<FileEvents> inotify() {
  auto events = InotifyFileEvents::create();
  EXPECT_TRUE(events.ok());
  return events ? std::unique_ptr<FileEvents>(std::move(*events)) : nullptr;
}

// Rewrites a file in place (the same inode), as a careless writer would.
void writeInPlace(const std::string& path, const std::string& text) {
  int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(fd);
}

TEST(WatchedFilesTest, TheNextScanSeesEveryKindOfChange) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> change;
    std::optional<std::string> text;  // what the next scan must read
    double mtime;                     // 0: any
  };
  const Case cases[] = {
      {"rewritten in place, same size", [](const std::string& p) { writeInPlace(p, "done\n"); }, "done\n", 0},
      {"replaced", [](const std::string& p) { ASSERT_TRUE(files::writeAtomic(p, "needs\n").ok()); }, "needs\n", 0},
      {"removed", [](const std::string& p) { ASSERT_EQ(::unlink(p.c_str()), 0); }, std::nullopt, 0},
      {"only its time changed",
       [](const std::string& p) { ASSERT_TRUE(files::setModificationTime(p, 1'700'000'000).ok()); }, "idle\n",
       1'700'000'000},
      {"replaced by a link",
       [](const std::string& p) {
         ASSERT_EQ(::unlink(p.c_str()), 0);
         ASSERT_EQ(::symlink("/etc/hostname", p.c_str()), 0);
       },
       std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestDir dir;
    const std::string path = dir.write("state-pts1", "idle\n");
    WatchedFiles files({{dir.path()}}, inotify());
    files.beginScan();
    EXPECT_EQ(files.get(path).text, "idle\n");
    files.beginScan();
    std::uint64_t reads = files.diskReads();
    EXPECT_EQ(files.get(path).text, "idle\n");
    EXPECT_EQ(files.diskReads(), reads) << "an unchanged file is not read again";

    c.change(path);
    files.beginScan();
    EXPECT_EQ(files.get(path).text, c.text);
    if (c.mtime > 0) {
      EXPECT_EQ(files.get(path).mtime, c.mtime);
    }
  }
}

TEST(WatchedFilesTest, AFileAppearsAndAFolderComesBack) {
  test::TestDir home;
  const std::string dir = home.file("data");
  ASSERT_TRUE(files::makeDirs(dir).ok());
  const std::string path = files::joinPath(dir, "title-pts2");
  WatchedFiles files({{dir}}, inotify());
  files.beginScan();
  EXPECT_FALSE(files.get(path).exists);
  home.write("data/title-pts2", "Fix the build\n");
  files.beginScan();
  EXPECT_EQ(files.get(path).text, "Fix the build\n");

  // The folder goes and another takes its place: nothing kept from before.
  ASSERT_TRUE(files::removeTree(dir).ok());
  files.beginScan();
  EXPECT_FALSE(files.get(path).exists);
  home.write("data/title-pts2", "Write the docs\n");
  files.beginScan();
  EXPECT_EQ(files.get(path).text, "Write the docs\n");
  home.write("data/title-pts2", "Ship it\n");
  files.beginScan();
  EXPECT_EQ(files.get(path).text, "Ship it\n");

  // Deleted while a file open below it keeps it alive (no event comes), and
  // made again: a file kept as missing is read in the other folder all the same.
  const std::string later = files::joinPath(dir, "state-pts4");
  ASSERT_TRUE(files::makeDirs(files::joinPath(dir, "run")).ok());
  const int held = ::open(files::joinPath(dir, "run/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0);
  files.beginScan();
  EXPECT_FALSE(files.get(later).exists);
  ASSERT_TRUE(files::removeTree(dir).ok());
  home.write("data/state-pts4", "needs\n");
  files.beginScan();
  EXPECT_EQ(files.get(later).text, "needs\n");
  home.write("data/state-pts4", "working\n");
  files.beginScan();
  EXPECT_EQ(files.get(later).text, "working\n") << "and follows it from then on";
  ::close(held);
}

TEST(WatchedFilesTest, WithoutAWatchOrAfterLostEventsFilesAreReadAgain) {
  test::TestDir dir;
  const std::string path = dir.write("ctx-pts3", "42\n");

  WatchedFiles unwatched({{dir.path()}}, nullptr);
  unwatched.beginScan();
  EXPECT_EQ(unwatched.get(path).text, "42\n");
  writeInPlace(path, "43\n");
  unwatched.beginScan();
  EXPECT_EQ(unwatched.get(path).text, "43\n");

  auto fake = std::make_unique<FakeFileEvents>();
  FakeFileEvents& events = *fake;
  WatchedFiles watched({{dir.path()}}, std::move(fake));
  watched.beginScan();
  EXPECT_EQ(watched.get(path).text, "43\n");
  writeInPlace(path, "44\n");
  events.post(dir.path(), FileEvent::Rescan);  // the queue overflowed: the change itself is lost
  watched.beginScan();
  EXPECT_EQ(watched.get(path).text, "44\n");
}

}  // namespace
}  // namespace gp
