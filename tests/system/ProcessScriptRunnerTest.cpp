// The script runner over an interpreter process: its answer, its refusal,
// and a script that never ends stopped with everything it started.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>

#include "platform/foundation/Process.h"
#include "platform/system/ProcessScriptRunner.h"
#include "tests/support/TempDir.h"

namespace gp::test {
namespace {

// Running, as opposed to gone or a zombie waiting for a parent to reap it.
bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

std::string interpreter(const std::string& name) {
  return std::string(GP_FIXTURES_DIR) + "/attention/interpreters/" + name;
}

TEST(ProcessScriptRunner, AnswersRefusesAndReportsAMissingInterpreter) {
  auto answered = ProcessScriptRunner(interpreter("echo.sh")).run("tell application \"Terminal\"\n  activate");
  ASSERT_TRUE(answered.ok()) << answered.error().message;
  EXPECT_EQ(*answered, "tell application \"Terminal\"");

  auto refused = ProcessScriptRunner(interpreter("fail.sh")).run("activate");
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().message.find("execution error: Terminal got an error (-1728)"), std::string::npos);

  auto missing = ProcessScriptRunner(interpreter("no-such-interpreter")).run("activate");
  EXPECT_FALSE(missing.ok());
}

TEST(ProcessScriptRunner, AScriptOutlivingItsTimeOutIsStoppedWithWhatItStarted) {
  TempDir dir;
  const std::string pidFile = dir.file("pids");
  ASSERT_EQ(::setenv("GP_HANG_PIDS", pidFile.c_str(), 1), 0);
  const auto start = std::chrono::steady_clock::now();
  auto ran = ProcessScriptRunner(interpreter("hang.sh"), 0.3, 0.2).run("activate");
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ::unsetenv("GP_HANG_PIDS");
  ASSERT_FALSE(ran.ok());
  EXPECT_EQ(ran.error().code, ETIMEDOUT);
  EXPECT_NE(ran.error().message.find("stopped after 0.3 s"), std::string::npos) << ran.error().message;
  EXPECT_GE(took, 0.3);
  EXPECT_LT(took, 3.0);
  pid_t child = 0, shell = 0;
  std::ifstream(pidFile) >> child >> shell;
  ASSERT_GT(child, 0);
  ASSERT_GT(shell, 0);
  // Reaped, not a zombie: signal 0 finds no such process.
  EXPECT_EQ(probe(shell), ESRCH);
  // The grandchild went with the group (whoever reaps it now).
  for (int i = 0; i < 100 && running(child); ++i) ::usleep(20000);
  EXPECT_FALSE(running(child));
}

}  // namespace
}  // namespace gp::test
