#pragma once
// Starts a program of ours with the given environment and its standard
// streams on /dev/null; the child's id, or -1 (a failed check) when it
// could not start.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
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

}  // namespace gp::test
