// Runs the editor extension's own tests (tests/installer/extension/, node's
// test runner with a stand-in for the editor's API) as part of this suite, so
// that the usual test command covers them.
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/foundation/Files.h"
#include "platform/foundation/Process.h"

namespace gp::installer {
namespace {

// node from PATH, else the usual places; "" when there is none.
std::string findNode() {
  std::vector<std::string> places;
  if (const char* path = std::getenv("PATH")) {
    std::string all = path;
    for (std::size_t start = 0; start <= all.size();) {
      std::size_t end = all.find(':', start);
      if (end == std::string::npos) end = all.size();
      if (end > start) places.push_back(all.substr(start, end - start) + "/node");
      start = end + 1;
    }
  }
  places.push_back("/usr/bin/node");
  places.push_back("/usr/local/bin/node");
  for (const auto& place : places) {
    if (::access(place.c_str(), X_OK) == 0) return place;
  }
  return {};
}

TEST(ExtensionScriptTest, NodeTestsOfTheEditorExtensionPass) {
  std::string node = findNode();
  if (node.empty()) GTEST_SKIP() << "node is not installed: the editor extension's tests did not run";
  std::string tests = std::string(GP_SOURCE_DIR) + "/tests/installer/extension";
  auto result = gp::run({node, "--test", tests + "/focus-bridge.test.js"}, nullptr, 120.0);
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_EQ(result->exitCode, 0) << result->out << result->err;
  EXPECT_NE(result->out.find("# fail 0"), std::string::npos) << result->out;
}

}  // namespace
}  // namespace gp::installer
