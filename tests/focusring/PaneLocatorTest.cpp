// Finding a session's editor terminal: the pane that is ready to be ringed,
// over scenes of editors and the extension's files; the windows, screens and
// editors around it.
#include <gtest/gtest.h>

#include "FocusRingFixture.h"
#include "platform/system/AXNames.h"
#include "platform/system/Accessibility.h"

namespace gp {
namespace {

using test::FocusRingFixture;

// Drives the locator alone, without arming a ring: a scene supplies windows and focus, manifest
// files name the shells, and a report names the shell the extension sees focused. readyPane()
// weighs these together and yields a frame or nothing, and editorWindowNumber() leads from a found
// frame back to its window. locator() hands out one instance per loaded scene, built on first use,
// so owners taught to it are still known when the pane is looked up. A scene must be loaded before
// locator() or editor() is called.
class PaneLocatorTest : public FocusRingFixture {
 protected:
  PaneLocator& locator() { return standaloneLocator(); }
  AXElement editor() { return locator().openApplication(kEditor, PaneLocator::kQuickTimeout); }
};

struct LocateCase {
  const char* what;
  const char* scene;
  std::vector<std::pair<const char*, const char*>> manifests;  // file name, JSON
  const char* report;  // nullptr: no file
  // Subtracted from the virtual clock to give the file's modification time. A report aged 2.9
  // still counts in strict mode and one aged 3.1 does not, so the rows hold the limit between
  // those two.
  double reportAge;    // seconds before the arming
  bool strict;
  std::int32_t target;
  // Window number, terminal index and owning shell, in the order learn() takes them. The window
  // matters: with window 32 focused, {32, 1, 100} rules out target 200, while {31, 1, 100}
  // concerns the other window and leaves 200 to be found.
  std::vector<std::tuple<std::uint32_t, std::int64_t, std::int32_t>> learned;
  std::optional<ScreenRect> pane;  // accessibility coordinates; none: not ready
  std::uint32_t window;            // the pane's editor window
};

TEST_F(PaneLocatorTest, TheTargetsPaneIsFoundOnlyWhenItIsReady) {
  const char* zsh100 = R"([{"pid": 100, "name": "zsh"}])";
  // The report alone is not enough when a manifest can name the focused pane's owner. In the split
  // scene the right pane has the focus and belongs to 200, so "200:1" finds it for target 200, but
  // "100:1" finds nothing for target 100 although the manifest lists that shell.
  const LocateCase cases[] = {
      {"one pane, reported and listed", "one-pane.json", {{"terminals-1.json", zsh100}},
       "100:1", 0, true, 100, {}, ScreenRect{8, 610, 1424, 280}, 31},
      {"no manifest: the owner cannot be named, so the report decides", "one-pane.json", {},
       "100:1", 0, true, 100, {}, ScreenRect{8, 610, 1424, 280}, 31},
      {"the manifest gives the focused pane to another shell", "one-pane.json",
       {{"terminals-1.json", R"([{"pid": 200, "name": "zsh"}])"}}, "100:1", 0, true, 100, {},
       std::nullopt, 0},
      {"the report names another shell", "one-pane.json", {{"terminals-1.json", zsh100}}, "200:1",
       0, true, 100, {}, std::nullopt, 0},
      {"no report at all", "one-pane.json", {{"terminals-1.json", zsh100}}, nullptr, 0, true, 100,
       {}, std::nullopt, 0},
      {"split panes: the focused one is the target's",
       "split-panes.json",
       {{"terminals-1.json", R"([{"pid": 100, "name": "zsh"}, {"pid": 200, "name": "node"}])"}},
       "200:1", 0, true, 200, {}, ScreenRect{724, 610, 700, 280}, 31},
      {"split panes: the report runs ahead of the focus",
       "split-panes.json",
       {{"terminals-1.json", R"([{"pid": 100, "name": "zsh"}, {"pid": 200, "name": "node"}])"}},
       "100:1", 0, true, 100, {}, std::nullopt, 0},
      {"two windows, one name: either owner may be the target",
       "two-windows.json",
       {{"terminals-31.json", zsh100}, {"terminals-32.json", R"([{"pid": 200, "name": "zsh"}])"}},
       "200:1", 0, true, 200, {}, ScreenRect{728, 610, 704, 280}, 32},
      {"two windows: a learned owner of the focused window's terminal 1 excludes the target",
       "two-windows.json",
       {{"terminals-31.json", zsh100}, {"terminals-32.json", R"([{"pid": 200, "name": "zsh"}])"}},
       "200:1", 0, true, 200, {{32, 1, 100}}, std::nullopt, 0},
      {"two windows: the learned owner is the target",
       "two-windows.json",
       {{"terminals-31.json", zsh100}, {"terminals-32.json", R"([{"pid": 200, "name": "zsh"}])"}},
       "200:1", 0, true, 200, {{32, 1, 200}, {31, 1, 100}}, ScreenRect{728, 610, 704, 280}, 32},
      {"two windows: what was learned of the other window does not count",
       "two-windows.json",
       {{"terminals-31.json", zsh100}, {"terminals-32.json", R"([{"pid": 200, "name": "zsh"}])"}},
       "200:1", 0, true, 200, {{31, 1, 100}}, ScreenRect{728, 610, 704, 280}, 32},
      {"a stale report is no report in strict mode", "one-pane.json",
       {{"terminals-1.json", zsh100}}, "100:1", 3.1, true, 100, {}, std::nullopt, 0},
      {"a report just fresh enough", "one-pane.json", {{"terminals-1.json", zsh100}}, "100:1",
       2.9, true, 100, {}, ScreenRect{8, 610, 1424, 280}, 31},
      {"any report age counts without strictness", "one-pane.json",
       {{"terminals-1.json", zsh100}}, "100:1", 600, false, 100, {},
       ScreenRect{8, 610, 1424, 280}, 31},
      {"a Chinese terminal name matches its decorated manifest name",
       "chinese-name.json",
       {{"terminals-1.json", R"([{"pid": 300, "name": "✳ 构建"}, {"pid": 301, "name": "终端"}])"}},
       "300:1", 0, true, 300, {}, ScreenRect{8, 610, 1424, 280}, 31},
      {"the other Chinese terminal is not the focused one",
       "chinese-name.json",
       {{"terminals-1.json", R"([{"pid": 300, "name": "✳ 构建"}, {"pid": 301, "name": "终端"}])"}},
       "301:1", 0, true, 301, {}, std::nullopt, 0},
      {"a pane smaller than 100 x 40 points is no pane", "small-pane.json", {}, "100:1", 0, true,
       100, {}, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives the row a new data folder and drops the previous locator, so manifests, reports and
    // learned owners cannot leak from row to row. It has to come before the writes below, which go
    // into that folder.
    loadScene(c.scene);
    for (const auto& [name, json] : c.manifests) manifest(json, name);
    // Virtual time stands still from here to the lookup, so a report's age is measured exactly
    // from this moment.
    const double armedAt = sched.wallNow();
    if (c.report) report(c.report, c.reportAge);
    for (const auto& [window, index, pid] : c.learned) locator().learnedPanes().learn(window, index, pid);

    const AXElement app = editor();
    const auto reported = c.strict ? locator().freshFocusReport(armedAt) : locator().anyFocusReport();
    const auto pane = locator().readyPane(app, c.target, reported);
    // Fatal on purpose: the lines below dereference both optionals. Where both are empty the row
    // ends here, and its window number of 0 is never compared.
    ASSERT_EQ(pane.has_value(), c.pane.has_value());
    if (!pane) continue;
    EXPECT_EQ(pane->frame, *c.pane);
    EXPECT_EQ(locator().editorWindowNumber(kEditor, pane->frame), c.window);
  }
}

}  // namespace
}  // namespace gp
