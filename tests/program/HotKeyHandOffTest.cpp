// `glimmerpod --hotkey <word>`, which a desktop's own keybinding runs: the
// arguments it takes, the running copy running the named action when a later
// start hands it over (and ignoring words it does not know), and the built
// program ending at once when no copy runs or the word is wrong.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/program/CommandLine.h"
#include "app/program/SingleInstance.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Process.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/system/InstanceChannel.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TempDir.h"

namespace gp {
namespace {

TEST(CommandLineTest, TakesOneHotKeyActionAndNothingElse) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::optional<HotKeyAction> hotKey;
  };
  const Case cases[] = {
      {{}, true, std::nullopt},
      {{"--hotkey", "show-list"}, true, HotKeyAction::open},
      {{"--hotkey", "next"}, true, HotKeyAction::nextAttention},
      {{"--hotkey=next"}, true, HotKeyAction::nextAttention},
      {{"--hotkey"}, false, std::nullopt},
      {{"--hotkey", "open"}, false, std::nullopt},
      {{"--hotkey", "next", "--hotkey", "next"}, false, std::nullopt},
      {{"--verbose"}, false, std::nullopt},
      {{"next"}, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    auto parsed = parseCommandLine(c.args);
    ASSERT_EQ(parsed.ok(), c.ok);
    if (c.ok) {
      EXPECT_EQ(parsed->hotKey, c.hotKey);
    }
  }
}

TEST(HotKeyHandOffTest, TheRunningCopyRunsTheNamedActionAndIgnoresOtherWords) {
  test::TempDir dir;
  RecordingSystemLog log;
  SystemClock clock;
  RunLoop loop{clock.media()};
  const InstancePlace place{dir.file("runtime/glimmerpod"), ""};
  SingleInstance instance(place, log);
  ASSERT_FALSE(instance.anotherCopyRuns());
  std::vector<HotKeyAction> fired;
  int reopened = 0;
  instance.listen(loop, clock.media(), [&] { ++reopened; }, [&](HotKeyAction a) { fired.push_back(a); });

  const std::vector<std::string> messages = {"hotkey next", "hotkey show-list", "hotkey bogus", "hotkey",
                                             "hotkeynext", "hotkey next ", "reopen"};
  std::atomic<bool> done{false};
  std::thread sender([&] {
    for (const auto& m : messages) EXPECT_TRUE(sendToInstance(place.socketAddress(), m, 3));
    done = true;
  });
  while (!done) loop.runFor(0.01);
  sender.join();
  EXPECT_EQ(fired, (std::vector<HotKeyAction>{HotKeyAction::nextAttention, HotKeyAction::open}));
  EXPECT_EQ(reopened, 1);
}

// The built program, headless, in a home of the test's own.
class HotKeyProgramTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (pid_t pid : started) {
      ::kill(pid, SIGKILL);
      (void)waitFor(pid, 5);
    }
    if (errFd >= 0) ::close(errFd);
  }
  std::vector<std::string> env() const {
    return {"HOME=" + home.path(), "PATH=/usr/bin:/bin", "XDG_CONFIG_HOME=" + home.file(".config"),
            "XDG_RUNTIME_DIR=" + home.file("runtime")};
  }
  // Runs the program to its end; its exit status.
  int runToEnd(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    auto e = env();
    auto result = gp::run(argv, &e, 20);
    EXPECT_TRUE(result.ok());
    return result.ok() ? result->exitCode : -1;
  }
  // What the running copy wrote to its standard error so far.
  const std::string& errors() {
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(errFd, buffer, sizeof buffer)) > 0) errText.append(buffer, static_cast<std::size_t>(n));
    return errText;
  }

  const std::string program = std::string(GP_BINARY_DIR) + "/bin/glimmerpod";
  test::TempDir home;
  std::vector<pid_t> started;
  int errFd = -1;
  std::string errText;
};

TEST_F(HotKeyProgramTest, ALaterStartHandsTheKeyToTheRunningCopyAndEnds) {
  ASSERT_TRUE(files::makePrivateDir(home.file("runtime")));
  EXPECT_EQ(runToEnd({"--hotkey", "sideways"}), 2);
  EXPECT_EQ(runToEnd({"--hotkey", "next"}), 1) << "no copy runs to take it";

  SpawnOptions options;
  options.input = StdStream::Null;
  options.output = StdStream::Null;
  options.error = StdStream::Pipe;
  auto e = env();
  auto first = gp::start({program}, &e, options);
  ASSERT_TRUE(first.ok()) << first.error().message;
  started.push_back(first->pid);
  errFd = first->stderrFd;
  ASSERT_EQ(::fcntl(errFd, F_SETFL, O_NONBLOCK), 0);
  ASSERT_TRUE(test::pollUntil([&] { return errors().find("GP app: watching") != std::string::npos; }))
      << errors();

  EXPECT_EQ(runToEnd({"--hotkey", "next"}), 0);
  // The running copy walks its sessions as the key would have it do.
  EXPECT_TRUE(test::pollUntil([&] { return errors().find("GP jump: hotkey pool=") != std::string::npos; }))
      << errors();
  EXPECT_EQ(gp::probe(first->pid), 0) << "the running copy ended";
}

}  // namespace
}  // namespace gp
