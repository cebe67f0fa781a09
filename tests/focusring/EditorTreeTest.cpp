// The locator's pieces: walks through the editor's tree, its windows, the
// screens' coordinates, the choice of editor and the warm-up.
#include <gtest/gtest.h>

#include "FocusRingFixture.h"
#include "platform/system/AXNames.h"
#include "platform/system/Accessibility.h"
#include "platform/system/Screens.h"

namespace gp {
namespace {

using test::FocusRingFixture;

// These tests load a named scene into the simulated desktop, ask a locator what it finds there,
// and compare the answers with tagged elements or fixed rectangles. Most of them then change the
// desktop in place (focus, size, permission, layer, front application) and ask again, so later
// expectations depend on the earlier steps of the same test. The pane checks go from the focus up
// to the panel and back down to its terminals. The coordinate test builds its own locator over
// made-up screens, and the warm-up test goes through the ring and its scheduler instead.
class EditorTreeTest : public FocusRingFixture {
 protected:
  PaneLocator& locator() { return standaloneLocator(); }
  AXElement editor() { return locator().openApplication(kEditor, PaneLocator::kQuickTimeout); }
  AXElement tagged(const char* tag) { return desktop->taggedElement(tag); }
};

TEST_F(EditorTreeTest, ThePanelAndItsTerminalsAreFoundFromTheFocus) {
  loadScene("split-panes.json");
  auto panel = locator().focusedTerminalGroupsContainer(editor());
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->container, tagged("panel"));
  EXPECT_EQ(panel->textarea, tagged("terminal-2"));

  // The walk down from the panel must give the terminals in tree order, since the later checks
  // index into this list.
  std::vector<AXElement> found;
  locator().collectXtermTextareas(panel->container, found);
  EXPECT_EQ(found, (std::vector<AXElement>{tagged("terminal-1"), tagged("terminal-2")}));
  EXPECT_EQ(locator().paneFrame(found[0]), (ScreenRect{8, 610, 700, 280}));
  EXPECT_EQ(locator().paneIdentity(found[1]), (PaneIdentity{2, "node"}));

  // Emptied first, so that finding nothing below says something about the second walk and not
  // about what the first one left.
  found.clear();
  // The third argument is the depth the walk starts from. Starting one short of the limit leaves
  // no room for the four levels down to the terminals.
  locator().collectXtermTextareas(panel->container, found, PaneLocator::kMaxCollectDepth - 1);
  EXPECT_TRUE(found.empty()) << "the terminals lie four levels below the panel: too deep";

  // Focus outside the terminals: no panel, no pane.
  ASSERT_TRUE(desktop->focusElement(tagged("panel")).ok());
  EXPECT_FALSE(locator().focusedTerminalGroupsContainer(editor()));
  EXPECT_FALSE(locator().focusedTerminalPane(editor()));
}

// Current editors: the pane a user sees is the terminal's host, a little
// larger than its character grid; the split pane's box takes in the sash.
TEST_F(EditorTreeTest, APaneIsTheHostOfItsTerminalAsTheEditorShowsIt) {
  loadScene("workbench-panes.json");
  // Two shells with the same name, so that a lookup by name cannot settle on one of them.
  manifest(R"([{"pid": 601, "name": "claude"}, {"pid": 602, "name": "claude"}])");
  auto panel = locator().focusedTerminalGroupsContainer(editor());
  ASSERT_TRUE(panel);
  std::vector<AXElement> found;
  locator().collectXtermTextareas(panel->container, found);
  ASSERT_EQ(found.size(), 2u);
  // The first pane spans x 353 to 753 and the second starts at 754, so the two hosts lie side by
  // side without overlapping.
  EXPECT_EQ(locator().paneFrame(found[0]), (ScreenRect{353, 541, 400, 225}));
  EXPECT_EQ(locator().paneFrame(found[1]), (ScreenRect{754, 541, 400, 225}));
  EXPECT_EQ(locator().paneIdentity(found[0]), (PaneIdentity{1, "claude"}));
  EXPECT_EQ(locator().paneIdentity(found[1]), (PaneIdentity{2, "claude"}));
  auto focused = locator().focusedTerminalPane(editor());
  ASSERT_TRUE(focused);
  EXPECT_EQ(focused->frame, (ScreenRect{754, 541, 400, 225}));
  // The name alone is ambiguous: both shells may own either pane.
  EXPECT_EQ(locator().paneOwner(found[0], 31u), (std::vector<std::int32_t>{601, 602}));

  // A host too small to be a pane (a collapsed panel) gives way to the grid.
  ASSERT_TRUE(desktop->setElementAttribute(tagged("host-1"), ax::Size, ScreenSize{400, 30}).ok());
  EXPECT_EQ(locator().paneFrame(found[0]), (ScreenRect{373, 549, 362, 205}));
}

TEST_F(EditorTreeTest, APaneIsTheFirstOfSixAncestorsAtLeast100By40) {
  loadScene("small-pane.json");
  const AXElement terminal = tagged("terminal-1");
  EXPECT_FALSE(locator().paneFrame(terminal)) << "the panel is the seventh ancestor";
  EXPECT_FALSE(locator().focusedTerminalPane(editor()));

  // Only the size changes; the position 8, 610 comes from the scene. An ancestor within the six
  // now just meets both minimums, which shows that the limits are inclusive and that the focus
  // lookup follows the same rule as paneFrame.
  ASSERT_TRUE(desktop->setElementAttribute(tagged("split-view-view"), ax::Size, ScreenSize{100, 40}).ok());
  EXPECT_EQ(locator().paneFrame(terminal), (ScreenRect{8, 610, 100, 40})) << "exactly 100 x 40";
  auto pane = locator().focusedTerminalPane(editor());
  ASSERT_TRUE(pane);
  EXPECT_EQ(pane->textarea, terminal);
}

TEST_F(EditorTreeTest, NothingIsFoundWithoutPermissionOrAnswer) {
  loadScene("one-pane.json");
  // The pane must be found first. Otherwise the failures below could come from the scene and not
  // from the missing permission.
  ASSERT_TRUE(locator().focusedTerminalPane(editor()));

  desktop->setTrusted(false);
  EXPECT_FALSE(locator().focusedTerminalPane(editor()));
  EXPECT_FALSE(locator().focusedWindowFrame(editor()));
  // Permission has to be back before the slow editor is tried: without it the first lookup would
  // fail for the wrong reason and the last could not succeed.
  desktop->setTrusted(true);

  // An editor that takes a second per answer misses the half-second time-out.
  sim::Application slow;
  slow.pid = 502;
  slow.desktopId = "cursor";
  slow.responseDelay = 1.0;
  slow.windows.push_back(sim::Window{.number = 60});
  ASSERT_TRUE(desktop->addApplication(slow).ok());
  const AXElement app = locator().openApplication(502, PaneLocator::kQuickTimeout);
  EXPECT_FALSE(locator().focusedWindowFrame(app));
  // The same application answers once the time-out is longer than its one-second delay, so the
  // miss above was due to time and not to a lack of windows.
  EXPECT_TRUE(locator().focusedWindowFrame(locator().openApplication(502, PaneLocator::kScanTimeout)));
}

TEST_F(EditorTreeTest, WindowFramesFallBackFromFocusedToMainToFirst) {
  loadScene("window-apps.json");
  const AXElement terminal = locator().openApplication(700, PaneLocator::kQuickTimeout);
  EXPECT_EQ(locator().focusedWindowID(terminal), 50u);
  EXPECT_EQ(locator().focusedWindowFrame(terminal), (ScreenRect{100, 100, 800, 500}));
  EXPECT_EQ(locator().windowFrame(terminal, 51), (ScreenRect{200, 150, 800, 500}));
  EXPECT_FALSE(locator().windowFrame(terminal, 40)) << "another application's window";

  // Minimised windows are listed but never focused: the first listed one stands in.
  ASSERT_TRUE(desktop->setWindowMinimized(50, true).ok());
  // With both windows minimised the two lookups part ways: the window ID stays empty, while the
  // frame still falls back to a listed window. Callers cannot take a frame as proof that a window
  // has the focus.
  ASSERT_TRUE(desktop->setWindowMinimized(51, true).ok());
  EXPECT_FALSE(locator().focusedWindowID(terminal));
  EXPECT_TRUE(locator().focusedWindowFrame(terminal));

  const AXElement windowless = locator().openApplication(800, PaneLocator::kQuickTimeout);
  EXPECT_FALSE(locator().focusedWindowFrame(windowless));
  EXPECT_FALSE(locator().focusedWindowID(windowless));
}

TEST_F(EditorTreeTest, TheAnchorWindowHoldsThePanesCentre) {
  loadScene("two-windows.json");
  struct Case {
    ScreenRect rect;
    pid_t pid;
    std::uint32_t window;
  };
  // The centre decides, not the corner or the overlap. The first rectangle's centre is x = 728 +
  // 704 / 2 = 1080, y = 610 + 280 / 2 = 750, in window 32; the second's is 360, 750, in window 31.
  // A result of 0 means that no window was found.
  const Case cases[] = {
      {{728, 610, 704, 280}, kEditor, 32},
      {{8, 610, 704, 280}, kEditor, 31},    // behind the front window, but its centre is in 31
      {{2000, 10, 10, 10}, kEditor, 32},    // in no window: the front ordinary one
      {{8, 610, 704, 280}, 999, 0},         // a pid without windows
  };
  for (const auto& c : cases) EXPECT_EQ(locator().editorWindowNumber(c.pid, c.rect), c.window);

  // A window on a higher layer or off screen does not count.
  ASSERT_TRUE(desktop->setWindowLayer(31, 3).ok());
  EXPECT_EQ(locator().editorWindowNumber(kEditor, {8, 610, 704, 280}), 32u);
  // Window 31 is still on layer 3 from the step above, so minimising 32 leaves no window to fall
  // back on and the result is 0.
  ASSERT_TRUE(desktop->setWindowMinimized(32, true).ok());
  EXPECT_EQ(locator().editorWindowNumber(kEditor, {8, 610, 704, 280}), 0u);
}

// Serves a fixed list of screens, so that the conversion can be tested with layouts the scene does
// not have. The pointer is reported at the origin.
class FixedScreens final : public Screens {
 public:
  explicit FixedScreens(std::vector<ScreenInfo> screens) : screens_(std::move(screens)) {}
  std::vector<ScreenInfo> screens() const override { return screens_; }
  ScreenPoint pointerLocation() const override { return {}; }

 private:
  std::vector<ScreenInfo> screens_;
};

TEST_F(EditorTreeTest, AccessibilityRectanglesConvertAgainstThePrimaryScreen) {
  loadScene("one-pane.json");
  auto screen = [](ScreenRect frame) {
    ScreenInfo s;
    s.frame = frame;
    return s;
  };
  struct Case {
    const char* what;
    std::vector<ScreenInfo> screens;
    ScreenRect converted;
  };
  // The y axis is flipped against the height of the chosen screen and x stays as it is: y = height
  // - 50 - 300. A height of 900 gives 550 and 1000 gives 650; with no screens the height counts as
  // 0 and gives -350. In the second case, using the 1200-high screen listed first would give 850.
  const Case cases[] = {
      {"the primary screen, 900 high", {screen({0, 0, 1440, 900})}, {100, 550, 400, 300}},
      {"the screen at the origin, wherever it is listed",
       {screen({1440, 0, 1000, 1200}), screen({0, 0, 1440, 900})}, {100, 550, 400, 300}},
      {"no screen at the origin: the first", {screen({10, 0, 800, 1000})}, {100, 650, 400, 300}},
      {"no screens", {}, {100, -350, 400, 300}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared before the locator that is given it, so it is destroyed after it.
    FixedScreens screens(c.screens);
    PaneLocator locator({*services.accessibility, *services.windowList, screens,
                         *services.workspace},
                        data->path());
    EXPECT_EQ(locator.screenRectFor({100, 50, 400, 300}), c.converted);
  }
}

TEST_F(EditorTreeTest, TheActiveEditorIsTheFrontOneElseTheFirst) {
  loadScene("window-apps.json");
  EXPECT_FALSE(locator().activeEditorApp()) << "no editor runs";

  sim::Application code{.pid = 501, .desktopId = "code"};
  code.windows.push_back(sim::Window{.number = 31});
  sim::Application cursor{.pid = 502, .desktopId = "cursor"};
  cursor.windows.push_back(sim::Window{.number = 32});
  ASSERT_TRUE(desktop->addApplication(code).ok());
  ASSERT_TRUE(desktop->addApplication(cursor).ok());
  ASSERT_TRUE(desktop->setFrontmost(502).ok());
  // The editor in front wins although 501 was added first.
  EXPECT_EQ(locator().activeEditorApp()->pid, 502);
  ASSERT_TRUE(desktop->setFrontmost(700).ok());
  EXPECT_EQ(locator().activeEditorApp()->pid, 501) << "none in front: the first launched";
}

TEST_F(EditorTreeTest, WarmingUpReadiesTheFirstWindowOfEachEditor) {
  loadScene("one-pane.json");
  sim::Application second{.pid = 502, .desktopId = "code", .lazyTree = true};
  sim::Application windsurf{.pid = 503, .desktopId = "windsurf", .lazyTree = true};
  ASSERT_TRUE(desktop->addApplication(second).ok());
  ASSERT_TRUE(desktop->addApplication(windsurf).ok());
  // An attribute that is missing or cannot be read counts as not set.
  auto manual = [&](pid_t pid) {
    return services.accessibility->boolAttribute(desktop->applicationElement(pid),
                                                 ax::ManualAccessibility).valueOr(false);
  };
  ring->prewarm();
  EXPECT_FALSE(manual(501)) << "the warm-up waits for the ring queue";
  // Warming up only queues work; nothing reaches the editors until the scheduler runs, so the
  // checks on either side of this line must keep their order.
  sched.runUntilIdle();
  EXPECT_TRUE(manual(501));
  EXPECT_FALSE(manual(502)) << "only the first instance of an editor";
  EXPECT_TRUE(manual(503));
  // The warm-up also leaves the half-second time-out on the application's element.
  EXPECT_DOUBLE_EQ(desktop->messagingTimeout(desktop->applicationElement(503)), 0.5);
}

}  // namespace
}  // namespace gp
