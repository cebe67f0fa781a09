// The remembering process table: what it must still notice although it does
// not read every process again at every update.
#include "platform/system/ProcessCache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <set>

#include "SystemTestSupport.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/SystemClock.h"
#include "platform/system/FakeProcessTable.h"
#include "platform/system/ProcTable.h"

namespace gp {
namespace {

using ::testing::ElementsAre;

class FixedClock : public WallClock {
 public:
  double now() const override { return 10'000; }
};

// A table whose listing also names processes that are gone by the time they
// are read, and that can lose a process between its status and its arguments.
class VanishingTable : public ProcessTable {
 public:
  explicit VanishingTable(const FakeProcessTable& inner) : inner_(inner) {}
  std::set<pid_t> listedButGone;
  std::set<pid_t> argumentsGone;

  std::vector<pid_t> allPids() const override { return inner_.allPids(); }
  std::vector<ListedProcess> listProcesses() const override {
    auto out = inner_.listProcesses();
    for (pid_t pid : listedButGone) out.push_back({pid, 999'000u + static_cast<unsigned>(pid)});
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.pid < b.pid; });
    return out;
  }
  Expected<ProcessInfo> info(pid_t pid) const override {
    if (listedButGone.count(pid)) return makeError("gone", ESRCH);
    return inner_.info(pid);
  }
  Expected<std::vector<std::string>> arguments(pid_t pid) const override {
    if (argumentsGone.count(pid)) return makeError("gone", ESRCH);
    return inner_.arguments(pid);
  }
  Expected<std::string> executablePath(pid_t pid) const override { return inner_.executablePath(pid); }
  Expected<std::string> currentDirectory(pid_t pid) const override { return inner_.currentDirectory(pid); }
  Expected<std::vector<std::string>> environment(pid_t pid) const override { return inner_.environment(pid); }
  std::vector<pid_t> children(pid_t pid) const override { return inner_.children(pid); }

 private:
  const FakeProcessTable& inner_;
};

std::vector<std::string> argsOf(const ProcessTable& t, pid_t pid) { return t.arguments(pid).valueOr({}); }

constexpr double kOld = 1'000;  // long before the clock's now

// A process changes under the same id between two updates; the cache must
// give the new program's arguments by the time the row says.
struct ChangeCase {
  const char* name;
  std::string terminal;     // where the process sits ("" for none)
  double newStart;          // kOld: the same process (an exec); else a new one under the id
  int updatesUntilSeen;     // at most
};

TEST(ProcessCache, SeesAProgramThatChangedUnderAKnownId) {
  const ChangeCase cases[] = {
      {"a shell on a terminal execs claude", "pts4", kOld, 1},
      {"a detached program execs claude", "", kOld, ProcessCache::Options{}.recheckCycle},
      {"the id is reused by another program", "", kOld + 50, 1},
      {"the id is reused on a terminal", "pts4", kOld + 50, 1},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProcessTable fake;
    FixedClock clock;
    fake.put(1, 0, {"/sbin/init"}, "/", "", kOld);
    fake.put(4321, 1, {"/bin/bash", "-l"}, "/home/u", c.terminal, kOld);
    ProcessCache cache(fake, clock);
    cache.update();
    EXPECT_THAT(argsOf(cache, 4321), ElementsAre("/bin/bash", "-l"));

    fake.put(4321, 1, {"/home/u/.local/bin/claude"}, "/home/u/p", c.terminal, c.newStart);
    int updates = 0;
    while (updates < c.updatesUntilSeen && argsOf(cache, 4321) != std::vector<std::string>{"/home/u/.local/bin/claude"}) {
      cache.update();
      ++updates;
    }
    EXPECT_THAT(argsOf(cache, 4321), ElementsAre("/home/u/.local/bin/claude"));
    EXPECT_EQ(cache.info(4321)->command, "claude");
    EXPECT_EQ(cache.info(4321)->startTime, c.newStart);
  }
}

TEST(ProcessCache, AProcessThatWentAwayBetweenListingAndReadingIsLeftOut) {
  FakeProcessTable fake;
  FixedClock clock;
  fake.put(1, 0, {"/sbin/init"}, "/", "", kOld);
  fake.put(50, 1, {"/usr/bin/claude"}, "/w", "pts1", kOld);
  VanishingTable table(fake);
  table.listedButGone = {40, 60};
  ProcessCache cache(table, clock);
  cache.update();
  EXPECT_THAT(cache.allPids(), ElementsAre(1, 50));
  EXPECT_FALSE(cache.info(40));

  // Gone between its status and its arguments: an error now, and no stale
  // empty list kept for later.
  table.argumentsGone = {50};
  EXPECT_FALSE(cache.arguments(50));
  table.argumentsGone.clear();
  EXPECT_THAT(argsOf(cache, 50), ElementsAre("/usr/bin/claude"));

  // Gone for good: out of the next listing, and its children list too.
  fake.put(51, 50, {"/bin/sh", "-c", "x"}, "/w", "pts1", kOld);
  cache.update();
  EXPECT_THAT(cache.children(50), ElementsAre(51));
  fake.remove(50);
  fake.remove(51);
  cache.update();
  EXPECT_THAT(cache.allPids(), ElementsAre(1));
}

TEST(ProcessCache, AnOrphanIsReadAgainForItsNewParent) {
  FakeProcessTable fake;
  FixedClock clock;
  fake.put(1, 0, {"/sbin/init"}, "/", "", kOld);
  fake.put(10, 1, {"/usr/bin/tmux"}, "/", "", kOld);
  fake.put(11, 10, {"/usr/bin/claude"}, "/w", "", kOld);
  ProcessCache cache(fake, clock);
  cache.update();
  EXPECT_EQ(*cache.parentPid(11), 10);
  fake.remove(10);
  fake.put(11, 1, {"/usr/bin/claude"}, "/w", "", kOld);  // the kernel hands it to init
  cache.update();
  EXPECT_EQ(*cache.parentPid(11), 1);
}

// Between listings the caller follows the processes it knows: their ends,
// their new or ended children and a program nobody announced that changed
// under its id are all seen without listing the table again.
TEST(ProcessCache, RefreshKnownFollowsKnownProcessesWithoutListing) {
  FakeProcessTable fake;
  FixedClock clock;
  fake.put(1, 0, {"/sbin/init"}, "/", "", kOld);
  fake.put(4321, 1, {"/usr/bin/python3"}, "/", "", kOld);
  fake.put(50, 1, {"/usr/bin/claude"}, "/w", "pts1", kOld);
  ProcessCache cache(fake, clock);
  cache.update();
  auto session = [](const ProcessInfo& info) { return info.pid == 50; };

  // A detached program execs another: the turns of refreshKnown see it
  // within the cycle, as listings would.
  fake.put(4321, 1, {"/usr/bin/claude"}, "/", "", kOld);
  int turns = 0;
  while (turns < ProcessCache::Options{}.recheckCycle && argsOf(cache, 4321) != std::vector<std::string>{"/usr/bin/claude"}) {
    ASSERT_TRUE(cache.refreshKnown(session, {50}));
    ++turns;
  }
  EXPECT_THAT(argsOf(cache, 4321), ElementsAre("/usr/bin/claude"));
  EXPECT_EQ(cache.counts().listings, 1);

  // Whatever the cache cannot know without a listing sends the caller to one.
  const auto back = [&] { fake.put(50, 1, {"/usr/bin/claude"}, "/w", "pts1", kOld); };
  struct Case {
    const char* name;
    std::function<void()> change;
    std::function<void()> undo;
  };
  const Case cases[] = {
      {"a child started", [&] { fake.put(51, 50, {"/bin/bash", "-c", "make"}, "/w", "pts1", kOld + 10); }, [] {}},
      {"a child ended", [&] { fake.remove(51); }, [] {}},
      {"the watched process ended", [&] { fake.remove(50); }, back},
      {"its id names another program", [&] { fake.put(50, 1, {"/usr/bin/vim"}, "/w", "pts1", kOld + 20); }, back},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cache.update();
    ASSERT_TRUE(cache.refreshKnown(session, {50}));
    c.change();
    EXPECT_FALSE(cache.refreshKnown(session, {50}));
    c.undo();
  }
}

// The real thing: a shell on a terminal that execs a program named claude
// keeps its id, its start time and its /proc entry.
TEST(ProcessCache, SeesARealShellExecAsClaude) {
  test::TempDir dir;
  std::string claude = dir / "claude";
  ASSERT_EQ(::symlink("/bin/sleep", claude.c_str()), 0);
  test::Child::Options o;
  o.program = "/bin/sh";
  o.argv = {"sh", "-c", "read line; exec \"$0\" 60", claude};
  o.onNewTerminal = true;
  test::Child child(o);
  ASSERT_GT(child.pid(), 0);

  ProcTable proc;
  SystemClock clock;
  ProcessCache cache(proc, clock.wall());
  cache.update();
  auto before = cache.arguments(child.pid());
  ASSERT_TRUE(before);
  EXPECT_EQ(before->front(), "sh");

  // Typed on its terminal: the shell reads the line and execs.
  ASSERT_TRUE(child.send("\n"));
  bool execed = false;
  for (int i = 0; i < 1000 && !execed; ++i) {
    auto info = proc.info(child.pid());
    auto args = proc.arguments(child.pid());
    execed = info && info->command == "claude" && args && !args->empty();
    if (!execed) ::usleep(10'000);
  }
  ASSERT_TRUE(execed);
  cache.update();
  auto after = cache.arguments(child.pid());
  ASSERT_TRUE(after);
  EXPECT_THAT(*after, ElementsAre(claude, "60"));
}

// A fork's child runs its parent's program until it execs: the same name and
// arguments, marked as not exec'd yet. When it execs a program of the same
// name (the client runs its own executable for helpers under another argv[0])
// its start time and name stay; the cache must still read its new arguments.
TEST(ProcessCache, SeesAForksChildExecAProgramOfTheSameName) {
  test::TempDir dir;
  std::string claude = dir / "claude";
  ASSERT_EQ(::symlink("/bin/bash", claude.c_str()), 0);
  std::string fifo = dir / "go";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  test::Child::Options o;
  o.program = claude;
  // "; true": bash runs a lone command in its own place, which would not
  // stay named claude.
  o.argv = {claude, "-c", "(read -r x < '" + fifo + "'; exec -a rg '" + claude + "' -c 'sleep 60; true') & wait"};
  o.onNewTerminal = true;
  test::Child session(o);
  ASSERT_GT(session.pid(), 0);

  ProcTable proc;
  SystemClock clock;
  pid_t forked = 0;
  for (int i = 0; i < 500 && forked == 0; ++i) {
    auto kids = proc.children(session.pid());
    if (!kids.empty()) forked = kids.front();
    if (forked == 0) ::usleep(10'000);
  }
  ASSERT_GT(forked, 0);
  ProcessCache cache(proc, clock.wall());
  cache.update();
  ASSERT_TRUE(cache.info(forked));
  EXPECT_TRUE(cache.info(forked)->forkedWithoutExec);
  EXPECT_FALSE(cache.info(session.pid())->forkedWithoutExec);
  EXPECT_EQ(cache.info(forked)->command, "claude");
  EXPECT_THAT(argsOf(cache, forked), ElementsAre(claude, "-c", o.argv[2]));

  {
    FILE* go = std::fopen(fifo.c_str(), "w");
    ASSERT_TRUE(go);
    std::fputs("go\n", go);
    std::fclose(go);
  }
  bool execed = false;
  for (int i = 0; i < 500 && !execed; ++i) {
    auto args = proc.arguments(forked);
    execed = args && !args->empty() && args->front() == "rg";
    if (!execed) ::usleep(10'000);
  }
  ASSERT_TRUE(execed);
  cache.update();
  EXPECT_FALSE(cache.info(forked)->forkedWithoutExec);
  EXPECT_EQ(cache.info(forked)->command, "claude");
  EXPECT_THAT(argsOf(cache, forked), ElementsAre("rg", "-c", "sleep 60; true"));
  ::kill(-session.pid(), SIGKILL);
}

}  // namespace
}  // namespace gp
