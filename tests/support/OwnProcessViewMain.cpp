// The main() of the test suites that run the built program: the tests run
// in a process view of their own (OwnProcessView.h).
#include <gtest/gtest.h>

#include "tests/support/OwnProcessView.h"

int main(int argc, char** argv) {
  gp::test::enterOwnProcessView();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
