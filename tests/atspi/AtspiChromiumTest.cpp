// The accessibility interface over a real Chromium on the tests' own
// accessibility bus: the switch, the focused terminal pane of a page shaped
// like an editor's, its frame against the pixels on screen, the events a
// resize and a focus change send, and a page without a tree.
#include <gtest/gtest.h>

#include "app/focusring/RingWindows.h"
#include "platform/system/AXNames.h"
#include "tests/atspi/AtspiFixture.h"

namespace gp::atspitest {
namespace {

constexpr Rgba8 kAlphaColour{200, 0, 0, 255};
constexpr Rgba8 kBetaColour{0, 0, 200, 255};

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
