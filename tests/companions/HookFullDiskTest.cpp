// The events log on a disk that fills up: a line that does not fit must leave
// nothing behind, so the next line after space comes back is read whole and
// no broken line is sealed into the log.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <iostream>
#include <string>

#include "HookTestSupport.h"
#include "companions/hook/HookFileStore.h"

namespace gp::hook {
namespace {

using hooktest::readFile;
using hooktest::TempDir;
using hooktest::writeFile;

// Where writes past a bound fail: `fill` makes the next write of more than a
// few bytes fall short, `free` gives the space back. Both run in a child
// process of their own, so neither a limit nor a mount outlives the case.
struct Filler {
  std::string name;
  // False when this machine cannot arrange it (no right to mount).
  std::function<bool(const std::string& dir)> setUp;
  std::function<void(const std::string& dir)> fill;
  std::function<void(const std::string& dir)> free;
};

constexpr int kCannotHere = 77;

// Runs the whole scenario in a child and hands back the log's bytes (through
// a pipe: a mount made in the child's own mount view is gone with it).
struct Outcome {
  int status = -1;
  std::string log;
  bool appendedWhileFull = true;
};

Outcome runFull(const Filler& filler, const std::string& dir) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    if (!filler.setUp(dir)) ::_exit(kCannotHere);
    HookFileStore store(dir + "/data");
    bool ok = store.prepare() && store.append("events.jsonl", "{\"n\":1}\n");
    filler.fill(dir);
    const bool whileFull = store.append("events.jsonl", "{\"n\":2,\"pad\":\"" + std::string(6000, 'x') + "\"}\n");
    filler.free(dir);
    ok = ok && store.append("events.jsonl", "{\"n\":3}\n");
    std::string out(1, whileFull ? '1' : '0');
    out += readFile(dir + "/data/events.jsonl");
    for (std::size_t at = 0; at < out.size();) {
      ssize_t n = ::write(pipeFds[1], out.data() + at, out.size() - at);
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    ::_exit(ok ? 0 : 1);
  }
  ::close(pipeFds[1]);
  std::string got;
  char buf[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  Outcome outcome;
  int status = 0;
  ::waitpid(child, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (!got.empty()) {
    outcome.appendedWhileFull = got[0] == '1';
    outcome.log = got.substr(1);
  }
  return outcome;
}

TEST(HookFullDisk, ALineThatDoesNotFitLeavesNothingBehind) {
  const Filler fillers[] = {
      // A file size limit: works for any user. The signal it raises is ignored,
      // as the write's short count is what the hook looks at.
      {"file size limit", [](const std::string&) { return ::signal(SIGXFSZ, SIG_IGN) != SIG_ERR; },
       [](const std::string& dir) {
         const auto size = static_cast<rlim_t>(readFile(dir + "/data/events.jsonl").size());
         rlimit limit{size + 100, RLIM_INFINITY};
         ::setrlimit(RLIMIT_FSIZE, &limit);
       },
       [](const std::string&) {
         rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
         ::setrlimit(RLIMIT_FSIZE, &limit);
       }},
      // A small tmpfs in a mount view of the child's own: two pages, one taken
      // by the log and one by a filler file.
      {"small tmpfs",
       [](const std::string& dir) {
         return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=8k,mode=0700") == 0;
       },
       [](const std::string& dir) { writeFile(dir + "/filler", std::string(4096, 'f')); },
       [](const std::string& dir) { ::unlink((dir + "/filler").c_str()); }},
  };
  for (const Filler& filler : fillers) {
    SCOPED_TRACE(filler.name);
    TempDir dir;
    const Outcome outcome = runFull(filler, dir.path());
    if (outcome.status == kCannotHere) {
      std::cout << "[ note ] " << filler.name << ": cannot be arranged here, not run\n";
      continue;
    }
    EXPECT_EQ(outcome.status, 0);
    EXPECT_FALSE(outcome.appendedWhileFull);
    // The line that did not fit is lost whole; the one after it is whole.
    EXPECT_EQ(outcome.log, "{\"n\":1}\n{\"n\":3}\n");
  }
}

}  // namespace
}  // namespace gp::hook
