// The placement log: stamped lines appended, a fresh file past 256 KiB, and
// no writing through links or into anything but a regular file.
#include "app/shell/PopoverLog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/ManualScheduler.h"
#include "tests/support/TempDir.h"

namespace gp {
namespace {

class PopoverLogTest : public ::testing::Test {
 protected:
  PopoverLogTest() { loop.setWallTime(1'800'000'000.1239); }
  std::string dataDir() const { return dir.file("glimmerpod"); }
  PopoverLog log() const { return PopoverLog(dataDir(), loop.wallClock(), Calendar("UTC0")); }

  test::TempDir dir;
  ManualScheduler loop;
};

TEST_F(PopoverLogTest, EachLineIsStampedAndAppendedInAFolderMadeWhenMissing) {
  PopoverLog l = log();
  l.log("didClose");
  loop.advance(1.5);
  l.log("toggle → close (was shown)");
  EXPECT_EQ(dir.read("glimmerpod/popover-debug.log"),
            "01-15 08:00:00.123 didClose\n01-15 08:00:01.623 toggle → close (was shown)\n");
  EXPECT_EQ(l.path(), dataDir() + "/popover-debug.log");
  struct stat st {};
  ASSERT_EQ(::stat(l.path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Text that is not UTF-8 is left out.
  const std::string before = dir.read("glimmerpod/popover-debug.log");
  l.log(std::string("bad \xff"));
  EXPECT_EQ(dir.read("glimmerpod/popover-debug.log"), before);
}

TEST_F(PopoverLogTest, AFilePast256KiBStartsAfresh) {
  ::mkdir(dataDir().c_str(), 0700);
  struct Case {
    std::size_t before;
    bool fresh;
  } cases[] = {{262144, false}, {262145, true}, {1, false}};
  for (const Case& c : cases) {
    dir.write("glimmerpod/popover-debug.log", std::string(c.before, 'x'));
    log().log("didClose");
    const std::string text = dir.read("glimmerpod/popover-debug.log");
    EXPECT_EQ(text.size(), (c.fresh ? 0 : c.before) + 28) << c.before;
    EXPECT_EQ(text.substr(text.size() - 9), "didClose\n");
  }
}

TEST_F(PopoverLogTest, LinksAndOddFilesAreNeverWrittenThrough) {
  ::mkdir(dataDir().c_str(), 0700);
  const std::string victim = dir.write("victim", "keep\n");
  ASSERT_EQ(::symlink(victim.c_str(), (dataDir() + "/popover-debug.log").c_str()), 0);
  log().log("didClose");
  EXPECT_EQ(dir.read("victim"), "keep\n");

  // A pipe in its place: nothing blocks, nothing is written.
  ::unlink((dataDir() + "/popover-debug.log").c_str());
  ASSERT_EQ(::mkfifo((dataDir() + "/popover-debug.log").c_str(), 0600), 0);
  log().log("didClose");

  // A data folder that is a link is not written into.
  ::mkdir(dir.file("elsewhere").c_str(), 0700);
  ASSERT_EQ(::symlink(dir.file("elsewhere").c_str(), dir.file("linked").c_str()), 0);
  PopoverLog(dir.file("linked"), loop.wallClock(), Calendar("UTC0")).log("didClose");
  EXPECT_NE(::access(dir.file("elsewhere/popover-debug.log").c_str(), F_OK), 0);
}

}  // namespace
}  // namespace gp
