// The editor's terminal panes as a real VS Code workbench (code-server in
// Chromium) shows them: two terminals split side by side, each found where
// it shows, at one and two screen pixels a point, and each known as its
// shell's through the editor extension's focus channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <sstream>

#include "platform/system/AXNames.h"
#include "tests/atspi/AtspiFixture.h"
#include "tests/atspi/CodeServerWorkbench.h"

namespace gp::atspitest {
namespace {

// The window, in points: small enough to draw cheaply at two pixels a point,
// large enough for the workbench to show its panel with two panes.
constexpr int kWidth = 1000, kHeight = 640;

std::string text(const ScreenRect& r) {
  std::ostringstream out;
  out << r.x << "," << r.y << " " << r.width << "x" << r.height;
  return out.str();
}

class WorkbenchPanesTest : public AtspiFixture, public ::testing::WithParamInterface<double> {
 protected:
  void SetUp() override {
    if (auto why = CodeServerWorkbench::missing(); !why.empty()) GTEST_SKIP() << why;
    if (auto why = ChromiumDesktop::missing(); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(desktop.start(int(kWidth * scale()), int(kHeight * scale())));
  }
  double scale() const { return GetParam(); }

  // The terminal text areas of the focused panel, once there are `count`.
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

  // The pane's colour as the screen shows it around `inside` (in points):
  // every pixel of the colour reached from its centre without crossing
  // another colour (the sash between split panes does not have it; the
  // cursor and the scroll bar inside a pane are passed around).
  std::optional<ScreenRect> paneOnScreen(const ScreenRect& inside) {
    DisplayProbe probe(desktop.display());
    auto shot = probe.capture(0, 0, int(kWidth * scale()), int(kHeight * scale()));
    if (!shot) return std::nullopt;
    const int w = shot->width(), h = shot->height();
    std::vector<bool> seen(std::size_t(w) * std::size_t(h), false);
    const auto coloured = [&](int x, int y) {
      const Rgba8 p = shot->pixel(x, y);
      const Rgba8 want = CodeServerWorkbench::kTerminalColour;
      return p.r == want.r && p.g == want.g && p.b == want.b;
    };
    const int cx = int(inside.center().x * scale()), cy = int(inside.center().y * scale());
    if (cx < 0 || cy < 0 || cx >= w || cy >= h || !coloured(cx, cy)) return std::nullopt;
    int left = cx, right = cx, top = cy, bottom = cy;
    std::vector<std::pair<int, int>> todo = {{cx, cy}};
    seen[std::size_t(cy) * w + cx] = true;
    while (!todo.empty()) {
      auto [x, y] = todo.back();
      todo.pop_back();
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
        if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[std::size_t(ny) * w + nx] || !coloured(nx, ny)) continue;
        seen[std::size_t(ny) * w + nx] = true;
        todo.emplace_back(nx, ny);
      }
    }
    const double s = scale();
    return ScreenRect{left / s, top / s, (right - left + 1) / s, (bottom - top + 1) / s};
  }

  // The pane the extension reports focused once it is `shell`'s, seen the
  // same in three reads a quarter of a second apart: the report is written
  // as the editor is asked to focus the terminal, a moment before the focus
  // moves, so one read may still see the pane focused before (the pane scan
  // trusts a report only when two scans in a row agree, for the same reason).
  std::optional<std::pair<PaneLocator::FocusedPane, std::int64_t>> settledPane(pid_t pid, std::int32_t shell) {
    std::optional<std::int64_t> last;
    int agreeing = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      auto seen = offMain([&]() -> std::optional<std::pair<PaneLocator::FocusedPane, std::int64_t>> {
        const AXElement app = locator->openApplication(pid, PaneLocator::kQuickTimeout);
        auto ready = locator->readyPane(app, shell, locator->anyFocusReport());
        auto identity = ready ? locator->paneIdentity(ready->textarea) : std::nullopt;
        if (!identity || !identity->index) return std::nullopt;
        return std::pair{*ready, *identity->index};
      });
      agreeing = seen && last == seen->second ? agreeing + 1 : seen ? 1 : 0;
      last = seen ? std::optional(seen->second) : std::nullopt;
      if (agreeing >= 3) return seen;
      loop.runFor(0.25);
    }
    return std::nullopt;
  }
};

TEST_P(WorkbenchPanesTest, SplitTerminalsAreFoundWhereTheyShowAndKnownAsTheirShells) {
  CodeServerWorkbench bench(desktop.folder() + "/workbench");
  ASSERT_TRUE(bench.start()) << bench.problem();
  ASSERT_TRUE(desktop.setAccessibility(true));
  connect(bench.dataDir(), scale());
  const pid_t pid = desktop.showUrl(bench.url(), true, 0, 0, kWidth, kHeight, scale());
  ASSERT_GT(pid, 0);
  const auto listed = bench.waitForTerminals(2, 90);
  ASSERT_EQ(listed.size(), 2u) << "the editor extension lists both terminals";
  const auto textareas = terminals(pid, 2);
  ASSERT_EQ(textareas.size(), 2u) << "the focused panel shows both terminals";

  // Each pane lies where its terminal shows, side by side, the same size.
  std::vector<ScreenRect> frames;
  for (const AXElement& textarea : textareas) {
    std::optional<ScreenRect> onScreen;
    std::optional<ScreenRect> frame;
    auto agreed = pollOffMain(
        [&]() -> std::optional<bool> {
          frame = locator->paneFrame(textarea);
          onScreen = frame ? paneOnScreen(*frame) : std::nullopt;
          if (!frame || !onScreen || !near(*frame, *onScreen, 2 / scale())) return std::nullopt;  // 2 pixels
          return true;
        },
        10);
    ASSERT_TRUE(frame) << "the pane's frame was read";
    ASSERT_TRUE(onScreen) << "the pane shows at " << text(*frame);
    EXPECT_TRUE(agreed) << "pane " << text(*frame) << " on screen " << text(*onScreen);
    frames.push_back(*frame);
  }
  EXPECT_LT(frames[0].maxX(), frames[1].x + 2) << "the first terminal is the left pane";
  EXPECT_NEAR(frames[0].width, frames[1].width, 2);
  EXPECT_NEAR(frames[0].height, frames[1].height, 2);

  // Both are named "claude": the name alone cannot tell the shells apart.
  std::vector<PaneIdentity> identities;
  for (const AXElement& textarea : textareas) {
    auto identity = offMain([&] { return locator->paneIdentity(textarea); });
    ASSERT_TRUE(identity) << "the terminal's description names it";
    identities.push_back(*identity);
  }
  EXPECT_EQ(identities, (std::vector<PaneIdentity>{{1, "claude"}, {2, "claude"}}));
  const std::vector<std::int32_t> both = {listed[0].pid, listed[1].pid};
  auto owners = offMain([&] { return locator->paneOwner(textareas[0], std::nullopt); });
  ASSERT_TRUE(owners);
  EXPECT_EQ(*owners, both);

  // The extension's focus channel tells them apart: asked to focus a shell,
  // it focuses that terminal and reports it; that pane is then the shell's.
  std::map<std::int32_t, std::int64_t> indexOf;
  for (const auto& terminal : listed) {
    SCOPED_TRACE(terminal.pid);
    ASSERT_TRUE(bench.requestFocus(terminal.pid));
    auto settled = settledPane(pid, terminal.pid);
    ASSERT_TRUE(settled) << "the pane of the shell the extension focused is ready, reported "
                         << bench.reportedFocus();
    const auto& [ready, index] = *settled;
    indexOf[terminal.pid] = index;
    const std::size_t at = std::size_t(index - 1);
    ASSERT_LT(at, frames.size());
    EXPECT_TRUE(near(ready.frame, frames[at], 0)) << text(ready.frame) << " vs " << text(frames[at]);
  }
  // The test extension opened terminal N for the stand-in that counts N.
  std::map<std::int32_t, std::int64_t> opened;
  for (const auto& terminal : listed) opened[terminal.pid] = CodeServerWorkbench::terminalNumber(terminal.pid);
  EXPECT_EQ(indexOf, opened) << "each shell owns the terminal the editor opened for it";

  DisplayProbe probe(desktop.display());
  if (const char* keep = std::getenv("GP_WORKBENCH_SHOT")) {
    if (auto shot = probe.capture(0, 0, int(kWidth * scale()), int(kHeight * scale()))) (void)shot->writePng(keep);
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, WorkbenchPanesTest, ::testing::Values(1.0, 2.0),
                         [](const auto& scaleInfo) { return scaleInfo.param == 1.0 ? "OnePixelAPoint" : "TwoPixelsAPoint"; });

}  // namespace
}  // namespace gp::atspitest
