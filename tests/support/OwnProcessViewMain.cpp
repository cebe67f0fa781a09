// The main() of the test suites that run the built program: the tests run
// in a process view of their own (OwnProcessView.h), and what one test left
// running there ends before the next begins.
#include <gtest/gtest.h>

#include "tests/support/OwnProcessView.h"

namespace {

class EndWhatATestLeft final : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { gp::test::endEverythingElseInTheView(); }
};

}  // namespace

int main(int argc, char** argv) {
  gp::test::enterOwnProcessView();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new EndWhatATestLeft);
  return RUN_ALL_TESTS();
}
