#pragma once
// Death tests of the thread rules: they run only in a build with the checks
// compiled in (the default one) and are skipped in a Release build.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "platform/foundation/ThreadChecks.h"

namespace gp::test {

// Call from SetUp(); the test is skipped where the checks are compiled out.
inline void requireThreadChecks() {
#if !GP_CHECKS
  GTEST_SKIP() << "the thread checks are compiled out of this build";
#endif
  // The child of a death test starts afresh, so threads of the parent cannot disturb it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
}

inline void fromAnotherThread(const std::function<void()>& call) { std::thread(call).join(); }

}  // namespace gp::test
