#include "platform/system/ProcTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "SystemTestSupport.h"
#include "platform/system/ProcStat.h"

namespace gp {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::Not;

double wallNow() {
  timeval tv{};
  ::gettimeofday(&tv, nullptr);
  return static_cast<double>(tv.tv_sec) + tv.tv_usec / 1e6;
}

test::Child::Options sleeper(const std::string& cwd) {
  test::Child::Options o;
  o.program = "/bin/sleep";
  o.argv = {"/bin/sleep", "60", "0.5"};  // sleep adds its arguments up
  o.cwd = cwd;
  o.env = {"GP_MARK=hello world", "EMPTY="};
  return o;
}

TEST(ProcTable, ReadsARealChildBack) {
  test::TempDir dir;
  test::makeDirs(dir / "project folder");
  double before = wallNow();
  test::Child child(sleeper(dir / "project folder"));
  double after = wallNow();
  ProcTable table;

  auto args = table.arguments(child.pid());
  ASSERT_TRUE(args) << args.error().message;
  EXPECT_THAT(*args, ElementsAre("/bin/sleep", "60", "0.5"));

  auto cwd = table.currentDirectory(child.pid());
  ASSERT_TRUE(cwd);
  EXPECT_EQ(*cwd, dir / "project folder");

  auto exe = table.executablePath(child.pid());
  ASSERT_TRUE(exe);
  EXPECT_EQ(*exe, test::realPath("/bin/sleep"));

  auto env = table.environment(child.pid());
  ASSERT_TRUE(env);
  EXPECT_THAT(*env, ElementsAre("GP_MARK=hello world", "EMPTY="));

  auto info = table.info(child.pid());
  ASSERT_TRUE(info) << info.error().message;
  EXPECT_EQ(info->pid, child.pid());
  EXPECT_EQ(info->command, "sleep");
  EXPECT_EQ(info->parentPid, ::getpid());
  EXPECT_EQ(*table.parentPid(child.pid()), ::getpid());
  // Start times come in clock ticks after a boot time kept in whole seconds.
  EXPECT_GE(info->startTime, before - 1.5);
  EXPECT_LE(info->startTime, after + 1.5);

  EXPECT_THAT(table.children(::getpid()), Contains(child.pid()));
  std::vector<pid_t> all = table.allPids();
  EXPECT_THAT(all, Contains(child.pid()));
  EXPECT_THAT(all, Contains(::getpid()));
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
}

TEST(ProcTable, NamesThePseudoTerminalAndTellsBackgroundGroups) {
  test::TempDir dir;
  test::Child::Options o = sleeper(dir.path());
  o.onNewTerminal = true;
  o.backgroundGrandchild = true;
  test::Child leader(o);
  ProcTable table;

  auto info = table.info(leader.pid());
  ASSERT_TRUE(info) << info.error().message;
  ASSERT_THAT(leader.terminalPath(), ::testing::StartsWith("/dev/pts/"));
  EXPECT_EQ(info->terminalName, "pts" + leader.terminalPath().substr(9));
  EXPECT_TRUE(info->hasTerminal());
  EXPECT_EQ(info->session, leader.pid());
  EXPECT_EQ(info->processGroup, leader.pid());
  EXPECT_EQ(info->terminalForegroundGroup, leader.pid());
  EXPECT_FALSE(info->inBackground());

  std::vector<pid_t> kids = table.children(leader.pid());
  ASSERT_EQ(kids.size(), 1u);
  pid_t grandchild = kids[0];
  auto g = table.info(grandchild);
  ::kill(grandchild, SIGKILL);  // not ours to reap; it goes to the init process
  ASSERT_TRUE(g);
  EXPECT_EQ(g->parentPid, leader.pid());
  EXPECT_EQ(g->terminalName, info->terminalName);
  EXPECT_EQ(g->processGroup, grandchild);
  EXPECT_TRUE(g->inBackground());
}

TEST(ProcTable, GoneAndDyingProcessesGiveErrorsNotCrashes) {
  test::TempDir dir;
  ProcTable table;

  test::Child zombie(sleeper(dir.path()));
  zombie.killOnly();
  auto z = table.info(zombie.pid());
  ASSERT_TRUE(z);
  EXPECT_EQ(z->state, 'Z');
  auto zargs = table.arguments(zombie.pid());
  EXPECT_TRUE(!zargs || zargs->empty());
  EXPECT_FALSE(table.currentDirectory(zombie.pid()));

  test::Child gone(sleeper(dir.path()));
  pid_t pid = gone.pid();
  gone.kill();
  EXPECT_FALSE(table.info(pid));
  EXPECT_FALSE(table.arguments(pid));
  EXPECT_FALSE(table.currentDirectory(pid));
  EXPECT_FALSE(table.executablePath(pid));
  EXPECT_FALSE(table.environment(pid));
  EXPECT_FALSE(table.parentPid(pid));
  EXPECT_TRUE(table.children(pid).empty());
  EXPECT_THAT(table.children(::getpid()), Not(Contains(pid)));

  for (pid_t bad : {0, -1, -42}) {
    auto i = table.info(bad);
    ASSERT_FALSE(i);
    EXPECT_EQ(i.error().code, ESRCH);
    EXPECT_FALSE(table.arguments(bad));
    EXPECT_TRUE(table.children(bad).empty());
  }
}

std::vector<pid_t> listedPids(const ProcessTable& table) {
  std::vector<pid_t> out;
  for (const ListedProcess& p : table.listProcesses()) out.push_back(p.pid);
  return out;
}

// Listings one after another see a process come and go (the last listing is
// given again only while nothing was made or ended).
TEST(ProcTable, ConsecutiveListingsSeeProcessesComeAndGo) {
  test::TempDir dir;
  ProcTable table;
  (void)listedPids(table);
  test::Child child(sleeper(dir.path()));
  EXPECT_THAT(listedPids(table), Contains(child.pid()));
  EXPECT_THAT(listedPids(table), Contains(child.pid()));
  child.killOnly();  // a zombie keeps its folder until reaped
  EXPECT_THAT(listedPids(table), Contains(child.pid()));
  const pid_t pid = child.pid();
  child.kill();
  EXPECT_THAT(listedPids(table), Not(Contains(pid)));
}

// A hand-made process folder tree, for what a live system cannot be made to show.
class FakeProcRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    test::writeFile(dir / "proc/stat", "cpu  1 2 3\nbtime 1700000000\nprocesses 9\n");
    test::makeDirs(dir / "dev");
  }
  void addProcess(int pid, const std::string& name, int ppid, std::uint32_t tty = 0,
                  unsigned long long ticks = 250) {
    test::writeFile(proc(pid, "stat"), std::to_string(pid) + " (" + name + ") S " + std::to_string(ppid) +
                                           " " + std::to_string(pid) + " " + std::to_string(pid) + " " +
                                           std::to_string(tty) + " -1 0 0 0 0 0 0 0 0 0 20 0 1 0 " +
                                           std::to_string(ticks) + " 0 0\n");
  }
  std::string proc(int pid, const std::string& leaf) const {
    return dir / ("proc/" + std::to_string(pid) + "/" + leaf);
  }
  ProcTable table(std::size_t argumentsCap = 1024) const {
    ProcTable::Options o;
    o.procRoot = dir / "proc";
    o.devRoot = dir / "dev";
    o.clockTicks = 100;
    o.argumentsCap = argumentsCap;
    return ProcTable(o);
  }
  test::TempDir dir;
};

// The last listing is reused exactly while loadavg's task count and last id
// stay the same, and only for a /proc of this process's own id space.
TEST_F(FakeProcRoot, ReusesTheListingOnlyWhileNoTaskWasMadeOrEnded) {
  ASSERT_EQ(::symlink(std::to_string(::getpid()).c_str(), (dir / "proc/self").c_str()), 0);
  addProcess(10, "a", 1);
  test::writeFile(dir / "proc/loadavg", "0.10 0.20 0.30 1/200 5000\n");
  ProcTable t = table();
  EXPECT_THAT(listedPids(t), ElementsAre(10));
  addProcess(11, "b", 1);
  EXPECT_THAT(listedPids(t), ElementsAre(10)) << "nothing told of a change";
  test::writeFile(dir / "proc/loadavg", "0.90 0.20 0.30 4/201 5001\n");  // made: a new last id
  EXPECT_THAT(listedPids(t), ElementsAre(10, 11));
  ASSERT_EQ(::unlink(proc(10, "stat").c_str()), 0);
  ASSERT_EQ(::rmdir((dir / "proc/10").c_str()), 0);
  test::writeFile(dir / "proc/loadavg", "0.90 0.20 0.30 1/200 5001\n");  // ended: one task fewer
  EXPECT_THAT(listedPids(t), ElementsAre(11));
  test::writeFile(dir / "proc/loadavg", "garbled\n");
  addProcess(12, "c", 1);
  EXPECT_THAT(listedPids(t), ElementsAre(11, 12)) << "an unreadable loadavg tells nothing";

  // A /proc whose "self" is another process's id: every listing reads afresh.
  ASSERT_EQ(::unlink((dir / "proc/self").c_str()), 0);
  ASSERT_EQ(::symlink("1", (dir / "proc/self").c_str()), 0);
  test::writeFile(dir / "proc/loadavg", "0.10 0.20 0.30 1/200 5000\n");
  ProcTable other = table();
  EXPECT_THAT(listedPids(other), ElementsAre(11, 12));
  addProcess(13, "d", 1);
  EXPECT_THAT(listedPids(other), ElementsAre(11, 12, 13));
}

// Start times follow the wall clock when it is set (stepped an hour either
// way), so they compare with the files' times and the current time written on
// that clock; the clock's small corrections leave them as they were given.
TEST_F(FakeProcRoot, StartTimesFollowTheWallClockWhenItIsSet) {
  addProcess(10, "a", 1, 0, 12345);
  double boot = 1800000000;
  ProcTable::Options o;
  o.procRoot = dir / "proc";
  o.devRoot = dir / "dev";
  o.clockTicks = 100;
  o.bootMoment = [&boot] { return std::optional<double>(boot); };
  ProcTable t(o);
  const auto start = [&] {
    auto info = t.info(10);
    return info ? info->startTime : -1.0;
  };
  EXPECT_DOUBLE_EQ(start(), 1800000000 + 123.45);
  struct Step {
    double by, expectBoot;
  };
  const Step steps[] = {
      {0.2, 1800000000},            // slewed: the same start, bit for bit
      {-3600, 1800000000 - 3599.8},  // set an hour back
      {7200.1, 1800000000 + 3600.3},  // then an hour forward of where it was
  };
  for (const Step& s : steps) {
    boot += s.by;
    SCOPED_TRACE(s.by);
    EXPECT_DOUBLE_EQ(start(), s.expectBoot + 123.45);
  }
}

TEST_F(FakeProcRoot, ComputesStartTimeFromBootTimeAndTicks) {
  addProcess(10, "a (b) c", 1, 0, 12345);
  auto info = table().info(10);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->command, "a (b) c");
  EXPECT_DOUBLE_EQ(info->startTime, 1700000000 + 123.45);
  EXPECT_FALSE(info->hasTerminal());
  EXPECT_EQ(info->terminalName, "");
}

TEST_F(FakeProcRoot, DropsAnArgumentCutByTheReadCap) {
  addProcess(10, "node", 1);
  test::writeFile(proc(10, "cmdline"), std::string("/usr/bin/claude\0--resume\0", 25) + std::string(100, 'x'));
  EXPECT_THAT(*table(40).arguments(10), ElementsAre("/usr/bin/claude", "--resume"));
  EXPECT_EQ(table(4096).arguments(10)->size(), 3u);
}

TEST_F(FakeProcRoot, UnionsTheChildListsOfEveryThread) {
  addProcess(100, "claude", 1);
  test::writeFile(proc(100, "task/100/children"), "201 202 ");
  test::writeFile(proc(100, "task/101/children"), "203 202");
  test::writeFile(proc(100, "task/102/children"), "");
  EXPECT_THAT(table().children(100), ElementsAre(201, 202, 203));
}

TEST_F(FakeProcRoot, ScansParentsWhenTheKernelKeepsNoChildLists) {
  addProcess(100, "claude", 1);
  test::makeDirs(proc(100, "task/100"));
  addProcess(201, "bash", 100);
  addProcess(202, "other", 1);
  addProcess(203, "sh", 100);
  test::writeFile(dir / "proc/204/stat", "garbage");
  ProcTable t = table();
  EXPECT_THAT(t.children(100), ElementsAre(201, 203));
  EXPECT_THAT(t.children(201), ElementsAre());
  EXPECT_THAT(t.allPids(), ElementsAre(100, 201, 202, 203, 204));
  EXPECT_FALSE(t.info(204));
}

TEST_F(FakeProcRoot, ResolvesOtherTerminalsThroughOpenStreamsThenDev) {
  // /dev/null stands in for a terminal device: it is a character device every
  // system has, at 1:3.
  std::uint32_t nullDevice = encodeDevice(1, 3);
  addProcess(10, "getty", 1, nullDevice);
  test::makeDirs(proc(10, "fd"));
  ASSERT_EQ(::symlink("/dev/null", proc(10, "fd/0").c_str()), 0);
  EXPECT_EQ(table().info(10)->terminalName, "null");

  addProcess(11, "getty", 1, nullDevice);  // no open streams to look at
  EXPECT_EQ(table().info(11)->terminalName, "");  // and nothing in the device folder yet
  ASSERT_EQ(::symlink("/dev/null", (dir / "dev/ttyS7").c_str()), 0);
  EXPECT_EQ(table().info(11)->terminalName, "ttyS7");

  addProcess(12, "bash", 1, encodeDevice(136, 4));  // pseudo-terminals need no lookup
  EXPECT_EQ(table().info(12)->terminalName, "pts4");
}

}  // namespace
}  // namespace gp
