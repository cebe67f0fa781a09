// Runs the KWin script's own tests (tests/wayland/kwin-script/, node with
// stand-ins shaped as KWin 5.27 and KWin 6 hand their objects to scripts) as
// part of this suite, so that the usual test command covers them.
#include <gtest/gtest.h>

#include "platform/foundation/Process.h"
#include "tests/support/NodeProgram.h"

namespace gp::wayland::test {
namespace {

TEST(DesktopReportScriptTest, NodeTestsOfTheKWinScriptPass) {
  const std::string node = gp::test::findNode();
  if (node.empty()) GTEST_SKIP() << "node is not installed: the KWin script's tests did not run";
  auto result = gp::run({node, std::string(GP_SOURCE_DIR) + "/tests/wayland/kwin-script/desktop-report.test.js"},
                        nullptr, 120.0);
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_EQ(result->exitCode, 0) << result->out << result->err;
  EXPECT_NE(result->out.find("# fail 0"), std::string::npos) << result->out;
}

}  // namespace
}  // namespace gp::wayland::test
