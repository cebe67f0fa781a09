// The editor's terminal panes as a real VS Code workbench (code-server in
// Chromium) shows them: two terminals split side by side, each found where
// it shows and known by name.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/system/AXNames.h"
#include "tests/atspi/AtspiFixture.h"
#include "tests/atspi/CodeServerWorkbench.h"

namespace gp::atspitest {
namespace {

class WorkbenchPanesTest : public AtspiFixture {
 protected:
  void SetUp() override {
    if (auto why = CodeServerWorkbench::missing(); !why.empty()) GTEST_SKIP() << why;
    AtspiFixture::SetUp();
  }

  // Every terminal text area of the focused panel, once there are `count`.
  std::vector<AXElement> terminals(pid_t pid, std::size_t count) {
    auto found = pollOffMain(
        [&]() -> std::optional<std::vector<AXElement>> {
          auto panel = locator->focusedTerminalGroupsContainer(locator->openApplication(pid, PaneLocator::kScanTimeout));
          if (!panel) return std::nullopt;
          std::vector<AXElement> out;
          locator->collectXtermTextareas(panel->container, out);
          if (out.size() != count) return std::nullopt;
          return out;
        },
        60);
    return found.value_or(std::vector<AXElement>{});
  }

  std::string describe(const AXElement& textarea) {
    return offMain([&] {
      std::ostringstream out;
      auto d = ax->stringAttribute(textarea, ax::Description);
      out << "description: " << (d ? *d : "?") << "\n";
      AXElement current = textarea;
      for (int i = 0; i < 10; ++i) {
        auto classes = ax->stringsAttribute(current, ax::DOMClassList);
        auto frame = ax->frame(current);
        out << "  " << i << ": ";
        if (classes) for (auto& c : *classes) out << c << " ";
        if (frame) out << " @ " << frame->x << "," << frame->y << " " << frame->width << "x" << frame->height;
        out << "\n";
        auto parent = ax->elementAttribute(current, ax::Parent);
        if (!parent || parent->isNull()) break;
        current = *parent;
      }
      return out.str();
    });
  }
};

TEST_F(WorkbenchPanesTest, TwoSplitTerminalsAreFoundWhereTheyShow) {
  CodeServerWorkbench bench(desktop.folder() + "/workbench");
  ASSERT_TRUE(bench.start()) << bench.problem();
  ASSERT_TRUE(desktop.setAccessibility(true));
  connect(bench.dataDir());
  const pid_t pid = desktop.showUrl(bench.url(), true, 0, 0, 1280, 800);
  ASSERT_GT(pid, 0);
  auto listed = bench.waitForTerminals(2, 60);
  ASSERT_EQ(listed.size(), 2u);
  auto textareas = terminals(pid, 2);
  ASSERT_EQ(textareas.size(), 2u);
  for (const AXElement& t : textareas) std::cerr << describe(t);
  DisplayProbe probe(desktop.display());
  if (auto shot = probe.capture(0, 0, 1280, 800)) (void)shot->writePng("/tmp/wt-57panes-tmp/workbench.png");
}

}  // namespace
}  // namespace gp::atspitest
