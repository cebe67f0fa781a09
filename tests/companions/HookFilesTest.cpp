#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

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
  EXPECT_FALSE(store.write("state-pts1", "working"));  // nothing before the folder is opened
  ASSERT_TRUE(store.prepare());
  EXPECT_EQ(modeOf(home / ".claude"), 0700u);
  EXPECT_EQ(modeOf(home / ".claude/glimmerpod"), 0700u);
  EXPECT_TRUE(store.prepare());

  writeFile(home / "blocked", "x");
  std::vector<std::string> log;
  EXPECT_FALSE(HookFileStore(home / "blocked", [&](const std::string& l) { log.push_back(l); }).prepare());
  EXPECT_EQ(log.size(), 1u);
  EXPECT_FALSE(HookFileStore(home / "no/such/home/.claude/glimmerpod").prepare());
}

// The data folder as others may have left it: what the hook makes of it.
TEST(HookFiles, AFolderThatIsALinkOrSomeoneElsesIsRefusedAndAnOpenOneTightened) {
  struct Case {
    std::string name;
    std::function<bool(const TempDir& home, const std::string& data)> arrange;  // false: cannot here
    bool accepted;
    std::string logged;  // part of the one line logged when refused
  } cases[] = {
      {"missing", [](const TempDir&, const std::string&) { return true; }, true, ""},
      {"open to all",
       [](const TempDir&, const std::string& data) {
         return ::mkdir(data.c_str(), 0777) == 0 && ::chmod(data.c_str(), 0777) == 0;
       },
       true, ""},
      {"a link to another folder",
       [](const TempDir& home, const std::string& data) {
         return ::mkdir((home / "elsewhere").c_str(), 0700) == 0 &&
                ::symlink((home / "elsewhere").c_str(), data.c_str()) == 0;
       },
       false, "is a link"},
      {"a dangling link",
       [](const TempDir& home, const std::string& data) {
         return ::symlink((home / "nowhere").c_str(), data.c_str()) == 0;
       },
       false, "is a link"},
      {"another user's",
       [](const TempDir&, const std::string& data) {
         return ::mkdir(data.c_str(), 0700) == 0 && ::chown(data.c_str(), 65534, 65534) == 0 && ::geteuid() != 65534;
       },
       false, "belongs to another user"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir home;
    ASSERT_EQ(::mkdir((home / ".claude").c_str(), 0700), 0);
    std::string data = home / ".claude/glimmerpod";
    if (!c.arrange(home, data)) {
      std::cout << "skipped here: " << c.name << "\n";  // chown needs root
      continue;
    }
    std::vector<std::string> log;
    HookFileStore store(data, [&](const std::string& l) { log.push_back(l); });
    EXPECT_EQ(store.prepare(), c.accepted);
    EXPECT_EQ(store.write("state-pts1", "working"), c.accepted);
    EXPECT_EQ(store.append("events.jsonl", "{}\n"), c.accepted);
    if (c.accepted) {
      EXPECT_TRUE(log.empty());
      EXPECT_EQ(modeOf(data), 0700u);
      EXPECT_EQ(readFile(data + "/state-pts1"), "working");
    } else {
      ASSERT_EQ(log.size(), 1u);
      EXPECT_NE(log[0].find(c.logged), std::string::npos) << log[0];
      EXPECT_NE(log[0].find(data), std::string::npos) << log[0];
      EXPECT_FALSE(hooktest::exists(home / "elsewhere/state-pts1"));
      EXPECT_FALSE(hooktest::exists(home / "nowhere"));
    }
  }
}

// A log read a buffer at a time hands over exactly its whole lines, however
// they fall across the buffer's edges; a line too long is passed over, and
// one still being written is not there yet.
TEST(HookFiles, ALongFilesLinesComeWholeThroughOneBuffer) {
  TempDir dir;
  HookFileStore store(dir.path());
  ASSERT_TRUE(store.prepare());
  std::string lines, expected;
  for (int i = 0; i < 3000; ++i) {
    const std::string line = std::string(static_cast<std::size_t>(i * 7919 % 900), 'a' + i % 26) + "\n";
    lines += line;
    expected += line;
    if (i == 1000) lines += std::string(20000, 'x') + "\n";  // too long: passed over
  }
  ASSERT_TRUE(store.write("events.jsonl", lines + "{\"half\":"));
  std::string got;
  std::size_t runs = 0;
  EXPECT_TRUE(store.readLines("events.jsonl", [&](std::string_view run) {
    EXPECT_EQ(run.back(), '\n');
    got += run;
    ++runs;
  }, 4096, 16384));
  EXPECT_EQ(got, expected);
  EXPECT_GT(runs, 100u);  // it went through the small buffer
  EXPECT_FALSE(store.readLines("missing.jsonl", [](std::string_view) {}));
}

TEST(HookFiles, WritesReplaceWholeFilesKeepTheirModeAndNeverFollowLinks) {
  TempDir dir;
  HookFileStore store(dir.path());
  ASSERT_TRUE(store.prepare());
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

  // Names that would reach out of the folder are refused.
  for (std::string name : {"../outside", "", ".", "..", "a/b"}) {
    EXPECT_FALSE(store.write(name, "x")) << name;
    EXPECT_FALSE(store.read(name)) << name;
    EXPECT_FALSE(store.append(name, "x\n")) << name;
  }
  EXPECT_EQ(readFile(dir / "outside"), "precious");
}

TEST(HookFiles, ReadsAreBoundedAndRefuseWhatIsNoRegularFile) {
  TempDir dir;
  HookFileStore store(dir.path());
  ASSERT_TRUE(store.prepare());
  writeFile(dir / "small", "abc");
  writeFile(dir / "big", std::string(5000, 'x'));
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_EQ(store.read("small"), "abc");
  EXPECT_EQ(store.read("big", 5000), std::string(5000, 'x'));
  EXPECT_EQ(store.read("big", 4999), std::nullopt);
  EXPECT_EQ(store.read("fifo"), std::nullopt);  // must not wait for a writer
  EXPECT_EQ(store.read("missing"), std::nullopt);
  // A link is not followed, even to a file that could be read.
  ASSERT_EQ(::symlink((dir / "small").c_str(), (dir / "sound-done").c_str()), 0);
  EXPECT_EQ(store.read("sound-done"), std::nullopt);
}

TEST(HookFiles, AppendKeepsEveryLineWhole) {
  TempDir dir;
  HookFileStore store(dir.path());
  ASSERT_TRUE(store.prepare());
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

  // A link planted in the log's place is replaced by a new log; its target is untouched.
  TempDir other;
  writeFile(other / "target", "theirs\n");
  ASSERT_EQ(::unlink((dir / "events.jsonl").c_str()), 0);
  ASSERT_EQ(::symlink((other / "target").c_str(), (dir / "events.jsonl").c_str()), 0);
  ASSERT_TRUE(store.append("events.jsonl", "{\"a\":4}\n"));
  EXPECT_EQ(readFile(other / "target"), "theirs\n");
  EXPECT_EQ(readFile(dir / "events.jsonl"), "{\"a\":4}\n");
  EXPECT_EQ(modeOf(dir / "events.jsonl"), 0600u);
}

// Parallel hooks each append whole lines; the look at the last byte and the
// write must not interleave, or a stray empty line appears.
TEST(HookFiles, ParallelAppendsLeaveExactlyOneObjectPerLine) {
  TempDir dir;
  constexpr int kWriters = 20;
  constexpr int kEach = 200;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    pid_t child = ::fork();
    if (child == 0) {
      HookFileStore store(dir.path());
      bool ok = store.prepare();
      for (int i = 0; ok && i < kEach; ++i) {
        ok = store.append("events.jsonl", "{\"writer\":" + std::to_string(w) + ",\"n\":" + std::to_string(i) + "}\n");
      }
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::string text = readFile(dir / "events.jsonl");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  std::set<std::pair<int, int>> seen;
  std::size_t count = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    auto line = nlohmann::json::parse(text.substr(start, end - start), nullptr, false);
    ASSERT_TRUE(line.is_object()) << "line " << count << ": '" << text.substr(start, end - start) << "'";
    seen.emplace(line["writer"].get<int>(), line["n"].get<int>());
    ++count;
    start = end + 1;
  }
  EXPECT_EQ(count, static_cast<std::size_t>(kWriters * kEach));
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kWriters * kEach));
}

TEST(HookFiles, LockIsExclusiveAcrossHolders) {
  TempDir dir;
  HookFileStore store(dir.path());
  ASSERT_TRUE(store.prepare());
  HookFileStore::Lock first(store);
  EXPECT_TRUE(first.held());
  pid_t child = ::fork();
  if (child == 0) {
    HookFileStore other(dir.path());
    HookFileStore::Lock second((other.prepare(), other), 3);  // gives up after three tries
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
