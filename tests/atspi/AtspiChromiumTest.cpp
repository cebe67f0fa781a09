// The accessibility interface over a real Chromium on the tests' own
// accessibility bus: the switch, the focused terminal pane of a page shaped
// like an editor's, its frame against the pixels on screen, the events a
// resize and a focus change send, kept pane boxes as the panel grows, splits
// and closes, and a page without a tree.
#include <gtest/gtest.h>

#include "app/focusring/RingWindows.h"
#include "platform/system/AXNames.h"
#include "tests/atspi/AtspiFixture.h"

namespace gp::atspitest {
namespace {

constexpr Rgba8 kAlphaColour{200, 0, 0, 255};
constexpr Rgba8 kBetaColour{0, 0, 200, 255};
constexpr Rgba8 kGrowColour{0, 200, 0, 255};
constexpr Rgba8 kSplitColour{200, 200, 0, 255};
constexpr Rgba8 kCloseColour{0, 200, 200, 255};

class AtspiChromiumTest : public AtspiFixture {
 protected:
  // The focused pane of the page, once the page has shown it.
  std::optional<PaneLocator::FocusedPane> focusedPane(pid_t pid, const std::string& wantedId) {
    return pollOffMain(
        [&]() -> std::optional<PaneLocator::FocusedPane> {
          const AXElement app = locator->openApplication(pid, PaneLocator::kQuickTimeout);
          auto pane = locator->focusedTerminalPane(app);
          if (!pane) return std::nullopt;
          auto id = ax->stringAttribute(pane->textarea, ax::DOMIdentifier);
          if (!id || *id != wantedId) return std::nullopt;
          return pane;
        },
        20);
  }
};

TEST_F(AtspiChromiumTest, TheSwitchIsReadFollowedAndTurnedOn) {
  connect();
  EXPECT_FALSE(status->enabled().value_or(true)) << "a fresh desktop starts with accessibility off";
  EXPECT_FALSE(ax->isTrusted(false));

  ax->isTrusted(true);  // no way to turn it on was given: nothing happens
  status->turnOn();
  ASSERT_TRUE(pumpUntil([&] { return status->enabled() == true; }, 5));
  EXPECT_TRUE(ax->isTrusted(false));

  // Another program turns it off again: the state follows.
  ASSERT_TRUE(desktop.setAccessibility(false));
  ASSERT_TRUE(pumpUntil([&] { return status->enabled() == false; }, 5));
  EXPECT_FALSE(ax->isTrusted(false));
}

TEST_F(AtspiChromiumTest, TheLocatorFindsTheFocusedPaneWhereItIsOnScreen) {
  ASSERT_TRUE(desktop.setAccessibility(true));
  connect();
  const pid_t pid = desktop.showPage("two-terminals.html#alpha", true, 0, 0, 900, 600);
  ASSERT_GT(pid, 0);

  struct Step {
    const char* what;
    const char* id;
    Rgba8 colour;
    bool click;  // into the pane before looking
  };
  const Step steps[] = {
      {"the pane the page focused", "term-alpha", kAlphaColour, false},
      {"the pane a click focused", "term-beta", kBetaColour, true},
      {"back to the first", "term-alpha", kAlphaColour, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.click) {
      auto onScreen = colourOnScreen(s.colour);
      ASSERT_TRUE(onScreen);
      DisplayProbe probe(desktop.display());
      probe.click(static_cast<int>(onScreen->center().x), static_cast<int>(onScreen->center().y));
      probe.sync();
    }
    auto pane = focusedPane(pid, s.id);
    ASSERT_TRUE(pane) << "the focused terminal " << s.id << " was found";
    auto classes = ax->stringsAttribute(pane->textarea, ax::DOMClassList);
    EXPECT_FALSE(classes.ok()) << "reads that ask an application fail at once on the main thread";
    // The page may still be settling its layout (a bar shown above it, the
    // first paint): the frame read and the pixels must agree once it has.
    ScreenRect lastFrame = pane->frame;
    std::optional<ScreenRect> onScreen;
    auto agreed = pollOffMain(
        [&]() -> std::optional<bool> {
          auto now = locator->focusedTerminalPane(locator->openApplication(pid, PaneLocator::kQuickTimeout));
          onScreen = colourOnScreen(s.colour);
          if (now) lastFrame = now->frame;
          if (!now || !onScreen || !near(now->frame, *onScreen)) return std::nullopt;
          return true;
        },
        5);
    ASSERT_TRUE(onScreen);
    EXPECT_TRUE(agreed) << "pane " << lastFrame.x << "," << lastFrame.y << " " << lastFrame.width << "x"
                        << lastFrame.height << " on screen " << onScreen->x << "," << onScreen->y << " "
                        << onScreen->width << "x" << onScreen->height;
    // The panel holds both terminals, in page order.
    auto names = offMain([&] {
      std::vector<std::string> out;
      auto panel = locator->focusedTerminalGroupsContainer(locator->openApplication(pid, PaneLocator::kScanTimeout));
      if (!panel) return out;
      std::vector<AXElement> textareas;
      locator->collectXtermTextareas(panel->container, textareas);
      for (const AXElement& t : textareas) {
        auto identity = locator->paneIdentity(t);
        out.push_back(identity ? identity->name : "?");
      }
      return out;
    });
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "beta"}));
  }
}

TEST_F(AtspiChromiumTest, AResizeIsAnnouncedAndThePaneFollowsIt) {
  ASSERT_TRUE(desktop.setAccessibility(true));
  connect();
  const pid_t pid = desktop.showPage("two-terminals.html#beta", true, 0, 0, 900, 600);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(focusedPane(pid, "term-beta"));

  // The always-on rings watch the application's focused window; with no
  // window manager to activate it, its main window is the same one.
  const AXElement app = ax->applicationElement(pid);
  auto window = offMain([&] { return ax->elementAttribute(app, ax::MainWindow); });
  ASSERT_TRUE(window.ok() && !window->isNull()) << "the browser's window was read";
  auto number = offMain([&] { return ax->windowNumber(*window); });
  ASSERT_TRUE(number.ok()) << number.error().message;
  std::vector<std::string> heard;
  std::vector<Subscription> subs;
  for (const char* n : {ax::MovedNotification, ax::ResizedNotification}) {
    auto sub = ax->observe(*window, n, [&](const AXElement&, const std::string& name) { heard.push_back(name); });
    ASSERT_TRUE(sub.ok());
    subs.push_back(std::move(*sub));
  }

  DisplayProbe probe(desktop.display());
  probe.configure(*number, 40, 30, 1100, 700);
  probe.sync();
  EXPECT_TRUE(pumpUntil([&] { return !heard.empty(); }, 5)) << "a move or resize of the window was announced";

  auto moved = pollOffMain(
      [&]() -> std::optional<ScreenRect> {
        auto pane = locator->focusedTerminalPane(locator->openApplication(pid, PaneLocator::kQuickTimeout));
        auto onScreen = colourOnScreen(kBetaColour);
        if (!pane || !onScreen || !near(pane->frame, *onScreen)) return std::nullopt;
        return pane->frame;
      },
      10);
  ASSERT_TRUE(moved) << "the pane's frame follows the window to where it shows";
  EXPECT_GT(moved->x, 450) << "the window moved right and grew";
}

// The page announces no change of its layout; the always-on rings keep the
// panes' boxes they walked and read them again. What they rely on: a kept
// box follows the page's layout, a panel walked again finds a new terminal,
// a closed terminal's kept box reads as gone, and the focus leaving the
// terminals is announced.
TEST_F(AtspiChromiumTest, KeptPaneBoxesFollowThePanelAsItGrowsSplitsAndCloses) {
  ASSERT_TRUE(desktop.setAccessibility(true));
  connect();
  const pid_t pid = desktop.showPage("changing-panel.html", true, 0, 0, 900, 600);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(focusedPane(pid, "term-alpha"));
  std::vector<std::string> focusMoves;
  auto sub = ax->observe(ax->applicationElement(pid), ax::FocusedUIElementChangedNotification,
                         [&](const AXElement&, const std::string& name) { focusMoves.push_back(name); });
  ASSERT_TRUE(sub.ok());

  struct Walked {
    std::vector<std::string> names;
    std::vector<PaneLocator::PaneBox> boxes;
  };
  const auto walk = [&] {
    return offMain([&] {
      Walked out;
      const AXElement app = locator->openApplication(pid, PaneLocator::kScanTimeout);
      auto panel = locator->focusedTerminalGroupsContainer(app);
      if (!panel) return out;
      std::vector<AXElement> textareas;
      locator->collectXtermTextareas(panel->container, textareas);
      for (const AXElement& t : textareas) {
        auto box = locator->paneBox(t);
        auto identity = locator->paneIdentity(t);
        if (!box || !identity) continue;
        out.names.push_back(identity->name);
        out.boxes.push_back(*box);
      }
      return out;
    });
  };
  const auto click = [&](Rgba8 colour) {
    auto onScreen = colourOnScreen(colour);
    ASSERT_TRUE(onScreen);
    DisplayProbe probe(desktop.display());
    probe.click(static_cast<int>(onScreen->center().x), static_cast<int>(onScreen->center().y));
    probe.sync();
  };
  // Reads the kept box until it differs from `was`.
  const auto reread = [&](const PaneLocator::PaneBox& box, const ScreenRect& was) {
    return pollOffMain(
        [&]() -> std::optional<Expected<ScreenRect>> {
          auto now = ax->frame(box.element);
          if (now && near(*now, was, 0)) return std::nullopt;
          return now;
        },
        10);
  };

  const Walked first = walk();
  ASSERT_EQ(first.names, (std::vector<std::string>{"alpha", "beta"}));

  // Taller: the kept box reads the new place, as a new walk finds it.
  ASSERT_NO_FATAL_FAILURE(click(kGrowColour));
  auto taller = reread(first.boxes[0], first.boxes[0].frame);
  ASSERT_TRUE(taller && taller->ok()) << "the kept box follows the panel";
  EXPECT_LT((*taller)->y, first.boxes[0].frame.y);
  EXPECT_GT((*taller)->height, first.boxes[0].frame.height);
  EXPECT_TRUE(pumpUntil([&] { return !focusMoves.empty(); }, 5)) << "the focus leaving the terminal is announced";
  auto focused = offMain([&] { return locator->focusedElement(locator->openApplication(pid, 1.0)); });
  ASSERT_TRUE(focused);
  EXPECT_FALSE(offMain([&] { return locator->isTerminal(*focused); }));

  // Split: the kept box narrows; walked again from the kept panel, three terminals.
  ASSERT_NO_FATAL_FAILURE(click(kSplitColour));
  auto narrower = reread(first.boxes[0], **taller);
  ASSERT_TRUE(narrower && narrower->ok());
  EXPECT_LT((*narrower)->width, (*taller)->width);
  auto panel = offMain([&] { return locator->panelAround(first.boxes[0].element); });
  ASSERT_TRUE(panel) << "the panel is found from a kept pane";
  auto names = offMain([&] {
    std::vector<AXElement> textareas;
    locator->collectXtermTextareas(*panel, textareas);
    std::vector<std::string> out;
    for (const AXElement& t : textareas) out.push_back(locator->paneIdentity(t).value_or(PaneIdentity{}).name);
    return std::make_pair(out, textareas);
  });
  ASSERT_EQ(names.first, (std::vector<std::string>{"alpha", "beta", "gamma"}));
  auto gammaBox = offMain([&] { return locator->paneBox(names.second[2]); });
  ASSERT_TRUE(gammaBox);

  // Closed: the kept box of the third terminal reads as gone.
  ASSERT_NO_FATAL_FAILURE(click(kCloseColour));
  auto gone = reread(*gammaBox, gammaBox->frame);
  ASSERT_TRUE(gone) << "the closed terminal's box changed";
  EXPECT_TRUE(!gone->ok() ? axErrorOf(gone->error()) == AXError::InvalidElement
                          : (*gone)->width < PaneLocator::kMinPaneWidth || (*gone)->height < PaneLocator::kMinPaneHeight)
      << (gone->ok() ? "a box of " + std::to_string((*gone)->width) + "x" + std::to_string((*gone)->height)
                     : gone->error().message);
}

TEST_F(AtspiChromiumTest, APageWithoutAccessibilityHasNoTreeButItsWindowIsFound) {
  connect();  // the switch stays off
  const pid_t pid = desktop.showPage("two-terminals.html", false, 20, 10, 800, 500);
  ASSERT_GT(pid, 0);
  WindowListRingWindows windows(*x11->windowList(), [](const std::string&) -> std::uint32_t { return 0; });
  auto found = pollOffMain([&] { return windows.find(RingWindowTarget{pid, std::nullopt, ""}); }, 20);
  ASSERT_TRUE(found) << "the window list shows the browser's window";
  ASSERT_TRUE(pumpUntil([&] { return colourOnScreen(kAlphaColour).has_value(); }, 10)) << "the page is drawn";

  const bool readable = offMain([&] { return locator->treeReadable(locator->openApplication(pid, 0.5)); });
  EXPECT_FALSE(readable) << "without the switch the browser shows no tree";
  DisplayProbe probe(desktop.display());
  auto frame = probe.frame(found->number);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(near(found->axRect, ScreenRect{double(frame->x), double(frame->y), double(frame->width),
                                            double(frame->height)},
                   0));
}

}  // namespace
}  // namespace gp::atspitest
