/*
 * Runs the desktop app watcher against a simulated desktop whose app has five windows, of which
 * 41, 42 and 43 appear in a snapshot. A test changes titles, elements, focus or windows in the
 * scene, then takes a snapshot and checks what the watcher made of it. The watcher repeats its
 * last result for less than two seconds of scene time, so asking it directly right after a change
 * can return the old state, while the tests rely on the scene's probe() to look afresh. Latches,
 * design flags, models and window elements outlive a single probe, which makes the order of steps
 * matter and a new scene necessary for independent cases.
 */
#include "app/core/desktop/DesktopAppWatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/system/AXNames.h"
#include "platform/system/Accessibility.h"
#include "tests/core/DesktopSceneSupport.h"
#include "tests/support/StatusWords.h"

namespace gp {
namespace {

using test::DesktopScene;
using test::kDesktopPid;

std::vector<std::uint32_t> wids(const DesktopSnapshot& s) {
  std::vector<std::uint32_t> out;
  for (const auto& w : s.windows) out.push_back(w.wid);
  return out;
}

std::set<std::uint32_t> keys(const std::map<std::uint32_t, AXElement>& m) {
  std::set<std::uint32_t> out;
  for (const auto& [k, v] : m) out.insert(k);
  return out;
}

TEST(DesktopAppWatcher, ReadsEveryListedWindowInTheAppsOrder) {
  DesktopScene scene;
  auto s = scene.watcher->desktopStatus();
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->pid, kDesktopPid);
  // The dialog (44) and the window without a readable number (45) are left out.
  EXPECT_EQ(wids(*s), (std::vector<std::uint32_t>{41, 42, 43}));
  // Windows 41 and 43 are both working, but for different reasons: 41 is an ordinary window with a
  // stop button, 43 a design window showing a progress text. The later tests remove one or the
  // other to end the work.
  EXPECT_EQ(s->windows[0], (DesktopWindow{41, false, SessionStatus::working, "Trip plans", "Opus 4.1"}));
  EXPECT_EQ(s->windows[1], (DesktopWindow{42, false, SessionStatus::idle, "", ""}));
  EXPECT_EQ(s->windows[2], (DesktopWindow{43, true, SessionStatus::working, "Landing page", ""}));

  // The lazy tree was opened for us, and calls wait at most 0.3 s.
  AXElement app = scene.desktop->applicationElement(kDesktopPid);
  EXPECT_EQ(scene.services.accessibility->boolAttribute(app, ax::ManualAccessibility).valueOr(false), true);
  EXPECT_EQ(scene.services.accessibility->boolAttribute(app, ax::EnhancedUserInterface).valueOr(false), true);
  EXPECT_DOUBLE_EQ(scene.desktop->messagingTimeout(app), 0.3);
}

// The done latch of window 41, step by step; each step is one probe.
struct LatchStep {
  const char* what;
  // Runs before the probe, so `expect` describes the window after the change.
  std::function<void(DesktopScene&)> act;
  // A status word, or "absent" when the snapshot has no window 41.
  const char* expect;
};

void nothing(DesktopScene&) {}
void stopEnds(DesktopScene& s) { s.removeTagged("stop"); }
void stopShows(DesktopScene& s) { s.addStopButton("composer"); }

// Done is set when a window goes from working to not working while the user is not looking at it.
// Looking takes both the app in front and that window focused: raising 42 brings the app forward
// yet leaves 41 done. Focusing 41, new work, the window closing or the app quitting ends the
// latch.
TEST(DesktopAppWatcher, DoneLatch) {
  const std::vector<std::pair<const char*, std::vector<LatchStep>>> cases = {
      {"a reply ending in the background stays done until the user looks at that window",
       {{"generating", nothing, "working"},
        {"the stop button goes", stopEnds, "done"},
        {"a later probe", nothing, "done"},
        {"the app comes forward on another window",
         [](DesktopScene& s) { ASSERT_TRUE(s.desktop->raiseWindow(42).ok()); }, "done"},
        {"the user focuses the window",
         [](DesktopScene& s) { ASSERT_TRUE(s.desktop->raiseWindow(41).ok()); }, "idle"},
        {"and it stays idle", nothing, "idle"}}},
      {"a reply ending while the user looks is idle at once",
       {{"the app in front on this window",
         [](DesktopScene& s) { ASSERT_TRUE(s.desktop->activate(kDesktopPid, 0).ok()); }, "working"},
        {"the stop button goes", stopEnds, "idle"}}},
      {"working again clears the latch, finishing again sets it",
       {{"generating", nothing, "working"},
        {"ends", stopEnds, "done"},
        {"generates again", stopShows, "working"},
        {"ends again", stopEnds, "done"}}},
      {"a window that goes away forgets its latch",
       {{"generating", nothing, "working"},
        {"ends", stopEnds, "done"},
        {"the window closes", [](DesktopScene& s) { ASSERT_TRUE(s.desktop->closeWindow(41).ok()); },
         "absent"},
        {"a new window gets its number",
         [](DesktopScene& s) {
           // Takes over the number of the closed window. The probe in between saw 41 absent, and
           // that is when its latch has to go; otherwise this new window would begin as done.
           sim::Window w;
           w.number = 41;
           w.title = "New chat";
           ASSERT_TRUE(s.desktop->addWindow(kDesktopPid, w).ok());
           // Puts the app behind again, so idle can only mean that the latch was forgotten. In
           // front and focused, the window would read idle even with the old latch still set.
           ASSERT_TRUE(s.desktop->setFrontmost(test::kTerminalPid).ok());
         },
         "idle"}}},
      {"the app quitting forgets every latch; started again its windows begin idle",
       {{"generating", nothing, "working"},
        {"ends", stopEnds, "done"},
        {"the app quits", [](DesktopScene& s) { ASSERT_TRUE(s.desktop->quitApplication(kDesktopPid).ok()); },
         "absent"},
        {"started again",
         [](DesktopScene& s) {
           // The same pid and window number as before the quit, so a latch kept under either of
           // them would show up here as done.
           sim::Application app;
           app.pid = kDesktopPid;
           app.desktopId = DesktopAppWatcher::kDesktopId;
           sim::Window w;
           w.number = 41;
           w.title = "Trip plans";
           app.windows.push_back(w);
           ASSERT_TRUE(s.desktop->addApplication(app).ok());
           ASSERT_TRUE(s.desktop->setFrontmost(test::kTerminalPid).ok());
         },
         "idle"}}},
  };
  for (const auto& [name, steps] : cases) {
    SCOPED_TRACE(name);
    // Steps of one case share a scene because each builds on the latch left by the step before;
    // cases must not share one.
    DesktopScene scene;
    for (const LatchStep& step : steps) {
      SCOPED_TRACE(step.what);
      step.act(scene);
      EXPECT_EQ(scene.statusOf(41), step.expect);
    }
  }
}

TEST(DesktopAppWatcher, ThrottlesTheWholeProbe) {
  DesktopScene scene;
  auto first = scene.watcher->desktopStatus();
  ASSERT_TRUE(first.has_value());
  scene.removeTagged("stop");

  // One second later: the last result, without a single accessibility call.
  scene.clock.advance(1.0);
  // Counted just before the call, so the comparison covers the watcher's own work and not that of
  // setting up the scene.
  const auto calls = scene.desktop->accessibilityCalls();
  EXPECT_EQ(scene.watcher->desktopStatus(), first);
  EXPECT_EQ(scene.desktop->accessibilityCalls(), calls);

  // Two seconds after the probe it looks again.
  scene.clock.advance(1.0);
  // Exactly two seconds have passed, so the limit itself already allows a new probe. The status is
  // done, not idle, because the first probe saw the window working.
  auto second = scene.watcher->desktopStatus();
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->windows[0].status, SessionStatus::done);
  EXPECT_GT(scene.desktop->accessibilityCalls(), calls);

  // A wall clock set back does not freeze the result until it catches up.
  scene.addStopButton("composer");
  // The last probe now lies about an hour in the future. A bare test for "less than two seconds
  // since then" would hold for all that time and keep returning the old result.
  scene.clock.advance(-3600);
  auto third = scene.watcher->desktopStatus();
  ASSERT_TRUE(third.has_value());
  EXPECT_EQ(third->windows[0].status, SessionStatus::working);
}

TEST(DesktopAppWatcher, LabelsAndDesignWindows) {
  struct Case {
    const char* title;
    const char* label;
    bool isDesign;
  };
  // A bare "Claude" or "Design" says nothing about the content and leaves the label empty. A title
  // is a design title when it is "Design" or begins with "Claude Design"; "My Design" and "Claude
  // notes" are ordinary.
  const Case cases[] = {
      {"Claude", "", false},
      {"Design", "", true},
      {"Claude Design", "Claude Design", true},
      {"Claude Design · Pitch deck", "Claude Design · Pitch deck", true},
      {"My Design", "My Design", false},
      {"Claude notes", "Claude notes", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    DesktopScene scene;
    ASSERT_TRUE(scene.desktop->setWindowTitle(42, c.title).ok());
    auto s = scene.watcher->desktopStatus();
    ASSERT_TRUE(s.has_value());
    // Index 1 is window 42, as the snapshot keeps the order 41, 42, 43.
    EXPECT_EQ(s->windows[1].label, c.label);
    EXPECT_EQ(s->windows[1].isDesign, c.isDesign);
    EXPECT_EQ(s->windows[1].status, SessionStatus::idle);
  }

  // Once seen as a design window, a window stays one while it lives.
  DesktopScene scene;
  ASSERT_TRUE(scene.desktop->setWindowTitle(42, "Design").ok());
  EXPECT_TRUE(scene.probe()->windows[1].isDesign);
  ASSERT_TRUE(scene.desktop->setWindowTitle(42, "Chat").ok());
  auto later = scene.probe();
  // The flag sticks although the title no longer suggests it, while the label follows the new
  // title.
  EXPECT_TRUE(later->windows[1].isDesign);
  EXPECT_EQ(later->windows[1].label, "Chat");
}

TEST(DesktopAppWatcher, FindsTheDesignSurfaceByItsWebArea) {
  auto webArea = [](const char* title, const char* description) {
    sim::Element e;
    e.role = "AXWebArea";
    e.title = title;
    e.description = description;
    return e;
  };
  // Wraps the element in plain ones, one for each level. The outermost lands at depth 1, so 11
  // wrappers put the web area at depth 12, where it is still found, and 12 wrappers put it at 13,
  // out of reach.
  auto nested = [](sim::Element inner, int levels) {
    for (int i = 0; i < levels; ++i) {
      sim::Element outer;
      outer.children.push_back(std::move(inner));
      inner = std::move(outer);
    }
    return inner;
  };
  struct Case {
    const char* what;
    sim::Element content;
    bool isDesign;
  };
  const std::vector<Case> cases = {
      {"titled web area", webArea("Claude Design", ""), true},
      {"untitled web area described so", webArea("", "Claude Design"), true},
      {"the title wins over the description", webArea("Inbox", "Claude Design"), false},
      {"another web area", webArea("Claude", ""), false},
      {"twelve levels down", nested(webArea("Claude Design", ""), 11), true},
      {"past twelve levels", nested(webArea("Claude Design", ""), 12), false},
      {"a web area hides what lies below it",
       [&] {
         // The search ends at the first web area on its way down, whatever its title, so the
         // matching one inside it does not count.
         auto outer = webArea("Docs", "");
         outer.children.push_back(webArea("Claude Design", ""));
         return outer;
       }(),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A window once seen as design stays so, hence a shared scene would let the first true case
    // decide the ones after it.
    DesktopScene scene;
    // The window is depth 0, so the content's root sits at depth 1.
    ASSERT_TRUE(scene.desktop->addElement(scene.desktop->windowElement(42), c.content).ok());
    auto s = scene.watcher->desktopStatus();
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->windows[1].isDesign, c.isDesign);
  }
}

TEST(DesktopAppWatcher, DesignWindowWorksWhileAShortProgressTextShowsWithoutSend) {
  struct Case {
    std::vector<std::string> texts;
    const char* status;
  };
  // The text must end in an ellipsis and be short: three words and 30 characters pass, four words
  // or 40 characters do not. A "Send" beside it means idle even when the text itself qualifies.
  const std::vector<Case> cases = {
      {{"Thinking…"}, "working"},
      {{"Generating  your deck…"}, "working"},  // two blanks still make three words
      {{"Thinking…", "Send"}, "idle"},
      {{"Send"}, "idle"},
      {{"Still thinking about it…"}, "idle"},  // four words
      {{std::string(29, 'a') + "…"}, "working"},  // 30 characters
      {{std::string(39, 'a') + "…"}, "idle"},     // 40 characters
      {{"Thinking"}, "idle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts.front());
    DesktopScene scene;
    // The scene's own progress text would keep window 43 working in every case.
    scene.removeTagged("progress");
    for (const auto& text : c.texts) {
      sim::Element e;
      e.role = "AXStaticText";
      e.value = AXValue(text);
      ASSERT_TRUE(scene.desktop->addElement(scene.tagged("surface"), e).ok());
    }
    auto s = scene.watcher->desktopStatus();
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->windows[2].status, test::status(c.status));
  }

  // An ordinary window's stop button does not make a design window work.
  DesktopScene scene;
  // With the progress text gone, the stop button added next is the only possible sign of work.
  scene.removeTagged("progress");
  scene.addStopButton("surface");
  EXPECT_EQ(scene.watcher->desktopStatus()->windows[2].status, SessionStatus::idle);
}

TEST(DesktopAppWatcher, ModelIsSearchedAtMostEveryThirtySecondsAndKeptWhenGone) {
  DesktopScene scene;
  EXPECT_EQ(scene.probe()->windows[0].model, "Opus 4.1");

  // The "Model: " in front is not part of the reported name.
  scene.setValue("model", ax::Title, "Model: Sonnet 4.5");
  EXPECT_EQ(scene.probe()->windows[0].model, "Opus 4.1");  // within 30 s of the last search
  // Thirty seconds after the first search the next one is due, the limit included. The probe above
  // returned a fresh snapshot but did not look for the model again.
  scene.clock.advance(30);
  EXPECT_EQ(scene.probe()->windows[0].model, "Sonnet 4.5");

  scene.setValue("model", ax::Title, "Model: Turbo 9");  // no model family
  scene.clock.advance(30);
  // A search that finds no known family, or no model element at all as further down, leaves the
  // last good name in place instead of clearing it.
  EXPECT_EQ(scene.probe()->windows[0].model, "Sonnet 4.5");

  scene.removeTagged("model");
  scene.clock.advance(30);
  EXPECT_EQ(scene.probe()->windows[0].model, "Sonnet 4.5");
}

TEST(DesktopAppWatcher, NoResultWithoutTheAppOrThePermission) {
  DesktopScene scene;
  ASSERT_TRUE(scene.desktop->quitApplication(kDesktopPid).ok());
  EXPECT_FALSE(scene.watcher->desktopStatus().has_value());

  DesktopScene untrusted;
  untrusted.desktop->setTrusted(false);
  EXPECT_FALSE(untrusted.watcher->desktopStatus().has_value());
  // The same watcher recovers once the permission is there; a refused probe leaves nothing behind
  // that blocks later ones.
  untrusted.desktop->setTrusted(true);
  auto granted = untrusted.probe();
  ASSERT_TRUE(granted.has_value());
  EXPECT_EQ(granted->windows.size(), 3u);
}

TEST(DesktopAppWatcher, WindowsGoneForAMomentKeepTheLastResult) {
  DesktopScene scene;
  auto before = scene.probe();
  ASSERT_TRUE(before.has_value());

  // Only the dialog and the unreadable window are listed now, but the window
  // server still has the others: the last result stands.
  for (std::uint32_t wid : {41u, 42u, 43u}) ASSERT_TRUE(scene.desktop->setWindowOrderedIn(wid, false).ok());
  EXPECT_EQ(scene.probe(), before);

  // Every window really gone: the app runs with none.
  for (std::uint32_t wid : {41u, 42u, 43u, 44u, 45u}) ASSERT_TRUE(scene.desktop->closeWindow(wid).ok());
  // An app without windows gives a snapshot with its pid and an empty list, unlike an app that is
  // not running, which gives no snapshot.
  EXPECT_EQ(scene.probe(), (DesktopSnapshot{kDesktopPid, {}}));
}

TEST(DesktopAppWatcher, KeepsTheWindowElementsForTheJumpCode) {
  DesktopScene scene;
  ASSERT_TRUE(scene.probe().has_value());
  EXPECT_EQ(keys(scene.watcher->cachedWindows()), (std::set<std::uint32_t>{41, 42, 43}));
  EXPECT_EQ(scene.watcher->cachedWindow(41), scene.desktop->windowElement(41));
  // This is the app's own focused window; the app need not be in front for it to be known.
  EXPECT_EQ(scene.watcher->focusedWindow(), 41u);

  ASSERT_TRUE(scene.desktop->closeWindow(42).ok());
  ASSERT_TRUE(scene.desktop->raiseWindow(43).ok());
  ASSERT_TRUE(scene.probe().has_value());
  // A probe drops the element of a window that has closed, so the jump code is not handed one for
  // window 42.
  EXPECT_EQ(keys(scene.watcher->cachedWindows()), (std::set<std::uint32_t>{41, 43}));
  EXPECT_EQ(scene.watcher->focusedWindow(), 43u);

  scene.watcher->evictCachedWindow(43);
  EXPECT_FALSE(scene.watcher->cachedWindow(43).has_value());

  // After the app quits the elements stay until it runs again.
  ASSERT_TRUE(scene.desktop->quitApplication(kDesktopPid).ok());
  EXPECT_FALSE(scene.probe().has_value());
  // Only 41 is left: 42 went when it closed and 43 was evicted by hand. The probe without a result
  // did not touch the rest.
  EXPECT_EQ(keys(scene.watcher->cachedWindows()), (std::set<std::uint32_t>{41}));
}

TEST(DesktopAppWatcher, LiveWindowsAreTheOrdinaryOnesOfThatProcess) {
  DesktopScene scene;
  sim::Window panel;
  panel.number = 60;
  // Ordinary windows lie on another layer, so this panel is not counted although it belongs to the
  // process.
  panel.layer = 3;
  ASSERT_TRUE(scene.desktop->addWindow(kDesktopPid, panel).ok());
  ASSERT_TRUE(scene.desktop->setWindowMinimized(42, true).ok());
  // Broader than a snapshot: the dialog 44, the unreadable 45 and the minimized 42 are all live,
  // because only the process and the layer decide here.
  EXPECT_EQ(scene.watcher->liveWindowIDs(kDesktopPid), (std::set<std::uint32_t>{41, 42, 43, 44, 45}));
  EXPECT_EQ(scene.watcher->liveWindowIDs(test::kTerminalPid), (std::set<std::uint32_t>{90}));
}

}  // namespace
}  // namespace gp
