#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "HookTestSupport.h"
#include "companions/hook/HookFileStore.h"
#include "companions/hook/TerminalFinder.h"
#include "platform/system/ProcStat.h"

namespace gp::hook {
namespace {

using hooktest::readFile;
using hooktest::TempDir;
using hooktest::writeFile;

unsigned modeOf(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(HookFiles, PrepareCreatesOwnerOnlyFoldersAndRefusesAFileInTheWay) {
  TempDir home;
  HookFileStore store(home / ".claude/glimmerpod");
  ASSERT_TRUE(store.prepare());
  EXPECT_EQ(modeOf(home / ".claude"), 0700u);
  EXPECT_EQ(modeOf(home / ".claude/glimmerpod"), 0700u);
  EXPECT_TRUE(store.prepare());

  writeFile(home / "blocked", "x");
  EXPECT_FALSE(HookFileStore(home / "blocked").prepare());
  EXPECT_FALSE(HookFileStore(home / "no/such/home/.claude/glimmerpod").prepare());
}

TEST(HookFiles, WritesReplaceWholeFilesKeepTheirModeAndNeverFollowLinks) {
  TempDir dir;
  HookFileStore store(dir.path());
  ASSERT_TRUE(store.write("state-pts1", "working"));
  EXPECT_EQ(readFile(dir / "state-pts1"), "working");
  EXPECT_EQ(modeOf(dir / "state-pts1"), 0600u);

  ::chmod((dir / "state-pts1").c_str(), 0644);
  ASSERT_TRUE(store.write("state-pts1", "done"));
  EXPECT_EQ(readFile(dir / "state-pts1"), "done");
  EXPECT_EQ(modeOf(dir / "state-pts1"), 0644u);

  // A link planted in a file's place is replaced; what it points to is untouched.
  writeFile(dir / "outside", "precious");
  ASSERT_EQ(::symlink((dir / "outside").c_str(), (dir / "title-pts1").c_str()), 0);
  ASSERT_TRUE(store.write("title-pts1", "new title"));
  EXPECT_EQ(readFile(dir / "outside"), "precious");
  EXPECT_EQ(readFile(dir / "title-pts1"), "new title");

  EXPECT_EQ(hooktest::listDir(dir.path()), (std::vector<std::string>{"outside", "state-pts1", "title-pts1"}));
  EXPECT_TRUE(store.remove("title-pts1"));
  EXPECT_TRUE(store.remove("title-pts1"));  // already gone is fine
}

TEST(HookFiles, ReadsAreBoundedAndRefuseWhatIsNoRegularFile) {
  TempDir dir;
  HookFileStore store(dir.path());
  writeFile(dir / "small", "abc");
  writeFile(dir / "big", std::string(5000, 'x'));
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_EQ(store.read("small"), "abc");
  EXPECT_EQ(store.read("big", 5000), std::string(5000, 'x'));
  EXPECT_EQ(store.read("big", 4999), std::nullopt);
  EXPECT_EQ(store.read("fifo"), std::nullopt);  // must not wait for a writer
  EXPECT_EQ(store.read("missing"), std::nullopt);
}

TEST(HookFiles, AppendKeepsEveryLineWhole) {
  TempDir dir;
  HookFileStore store(dir.path());
  ASSERT_TRUE(store.append("events.jsonl", "{\"a\":1}\n"));
  ASSERT_TRUE(store.append("events.jsonl", "{\"a\":2}\n"));
  EXPECT_EQ(readFile(dir / "events.jsonl"), "{\"a\":1}\n{\"a\":2}\n");
  EXPECT_EQ(modeOf(dir / "events.jsonl"), 0600u);

  // A line cut short earlier (a full disk) is closed off rather than glued to.
  writeFile(dir / "events.jsonl", "{\"a\":1}\n{\"a\":");
  ASSERT_TRUE(store.append("events.jsonl", "{\"a\":3}\n"));
  EXPECT_EQ(readFile(dir / "events.jsonl"), "{\"a\":1}\n{\"a\":\n{\"a\":3}\n");

  ASSERT_EQ(::mkdir((dir / "adir").c_str(), 0700), 0);
  EXPECT_FALSE(store.append("adir", "x\n"));
}

TEST(HookFiles, LockIsExclusiveAcrossHolders) {
  TempDir dir;
  HookFileStore::Lock first(dir.path());
  EXPECT_TRUE(first.held());
  pid_t child = ::fork();
  if (child == 0) {
    HookFileStore::Lock second(dir.path(), 3);  // gives up after three tries
    ::_exit(second.held() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A made-up process table: pid, parent and terminal device of each process.
void fakeProcess(const TempDir& proc, int pid, int parent, std::uint32_t tty) {
  writeFile(proc / (std::to_string(pid) + "/stat"),
            std::to_string(pid) + " (proc " + std::to_string(pid) + ") S " + std::to_string(parent) + " 1 1 " +
                std::to_string(tty) + " -1 4194560 0 0 0 0 0 0 0 0 20 0 1 0 100 0 0\n");
}

TEST(HookFiles, TerminalIsTheFirstOneUpTheParentChain) {
  TempDir proc;
  TempDir dev;
  std::uint32_t pts7 = encodeDevice(136, 7);
  std::uint32_t pts300 = encodeDevice(137, 44);
  fakeProcess(proc, 100, 1, pts7);      // the session, on a terminal
  fakeProcess(proc, 200, 100, 0);       // sh -c, none
  fakeProcess(proc, 300, 200, 0);       // the hook, none
  fakeProcess(proc, 400, 1, 0);         // a daemon
  fakeProcess(proc, 500, 500, 0);       // its own parent
  fakeProcess(proc, 600, 999, 0);       // parent gone
  fakeProcess(proc, 700, 300, pts300);  // has one itself
  TerminalFinder finder(proc.path(), dev.path());
  struct Case {
    int start;
    std::string name;
  } cases[] = {{300, "pts7"}, {200, "pts7"}, {100, "pts7"}, {400, ""}, {500, ""}, {600, ""}, {700, "pts300"},
               {999, ""}};
  for (const auto& c : cases) EXPECT_EQ(finder.terminalOf(c.start), c.name) << c.start;

  // A chain longer than the walk's limit ends without a name.
  for (int i = 0; i < TerminalFinder::kMaxHops + 5; ++i) fakeProcess(proc, 2000 + i, i == 0 ? 100 : 2000 + i - 1, 0);
  EXPECT_EQ(finder.terminalOf(2000 + TerminalFinder::kMaxHops - 2), "pts7");
  EXPECT_EQ(finder.terminalOf(2000 + TerminalFinder::kMaxHops + 4), "");
}

}  // namespace
}  // namespace gp::hook
