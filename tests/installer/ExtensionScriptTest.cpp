// Runs the JavaScript tests of the extensions the installer ships as part of
// this suite, so that the usual test command covers them: the editor
// extension's (tests/installer/extension/, a stand-in for the editor's API)
// and the GNOME Shell extension's two built forms
// (tests/installer/shell-extension/, a stand-in for the Shell's objects).
#include <gtest/gtest.h>

#include "platform/foundation/Files.h"
#include "platform/foundation/Process.h"
#include "tests/support/NodeProgram.h"

namespace gp::installer {
namespace {

TEST(ExtensionScriptTest, NodeTestsOfTheEditorExtensionPass) {
  std::string node = gp::test::findNode();
  if (node.empty()) GTEST_SKIP() << "node is not installed: the editor extension's tests did not run";
  std::string tests = std::string(GP_SOURCE_DIR) + "/tests/installer/extension";
  auto result = gp::run({node, "--test", tests + "/focus-bridge.test.js"}, nullptr, 120.0);
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_EQ(result->exitCode, 0) << result->out << result->err;
  EXPECT_NE(result->out.find("# fail 0"), std::string::npos) << result->out;
}

// Loading the ES-module form with its imports resolved to stand-ins needs
// node's vm modules.
TEST(ExtensionScriptTest, NodeTestsOfBothFormsOfTheShellExtensionPass) {
  std::string node = gp::test::findNode();
  if (node.empty()) GTEST_SKIP() << "node is not installed: the Shell extension's tests did not run";
  auto result = gp::run({node, "--experimental-vm-modules",
                         std::string(GP_SOURCE_DIR) + "/tests/installer/shell-extension/window-service.test.js",
                         std::string(GP_BINARY_DIR) + "/gnome-shell-extension"},
                        nullptr, 120.0);
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_EQ(result->exitCode, 0) << result->out << result->err;
  EXPECT_NE(result->out.find("# fail 0"), std::string::npos) << result->out;
}

}  // namespace
}  // namespace gp::installer
