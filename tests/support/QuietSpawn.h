#pragma once
// spawnQuietly starts a program of ours with the given environment and its standard
// streams on /dev/null; the child's id, or -1 (a failed check) when it
// could not start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Process.h"

namespace gp::test {

inline pid_t spawnQuietly(const std::string& program, const std::vector<std::string>& env) {
  SpawnOptions options;
  options.input = StdStream::Null;
  options.output = StdStream::Null;
  options.error = StdStream::Null;
  auto child = spawn({program}, &env, options);
  EXPECT_TRUE(child.ok()) << child.error().message;
  return child.ok() ? *child : -1;
}

// Starts a helper program (a server, a desktop, a client) quietly in a
// process group of its own, so the test can end it with all it started;
// in `workingDirectory` when one is given.
inline Expected<pid_t> spawnQuietGroup(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                                       const std::string& workingDirectory = {}) {
  SpawnOptions options;
  options.workingDirectory = workingDirectory;
  options.input = StdStream::Null;
  options.output = StdStream::Null;
  options.error = StdStream::Null;
  options.newProcessGroup = true;
  return spawn(argv, &env, options);
}

// Ends a group spawnQuietGroup started: asks it to end, waits up to
// `seconds` for its leader, then kills what is left and reaps the leader.
inline void stopGroup(pid_t leader, double seconds = 2) {
  if (leader <= 0) return;
  ::kill(-leader, SIGTERM);
  for (int i = 0; i < seconds * 100 && ::waitpid(leader, nullptr, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ::kill(-leader, SIGKILL);
  ::waitpid(leader, nullptr, 0);
}

}  // namespace gp::test
