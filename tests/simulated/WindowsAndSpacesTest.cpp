// The window list, activation and raising, Spaces and screens.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "DesktopTestSupport.h"

namespace gp {
namespace {

// Each test starts from a freshly loaded scene. The window numbers, process ids and Space ids
// expected below all come from that scene, so editing it means going through these expectations
// again.
class WindowsAndSpacesTest : public test::DesktopFixture {
 protected:
  void SetUp() override { loadScene(); }

  // Reduces the list to window numbers and keeps the order it came in, so a single comparison
  // checks both filtering and stacking.
  std::vector<std::uint32_t> listed(WindowList::Option option) {
    std::vector<std::uint32_t> out;
    for (const auto& w : services.windowList->windows(option)) out.push_back(w.number);
    return out;
  }
  // Every workspace notification, as "kind:name", in delivery order.
  void recordWorkspace() {
    using Kind = WorkspaceNotification::Kind;
    for (auto [kind, label] : {std::pair{Kind::DidActivateApplication, "activate"},
                               std::pair{Kind::ActiveSpaceDidChange, "space"},
                               std::pair{Kind::DidLaunchApplication, "launch"},
                               std::pair{Kind::DidTerminateApplication, "terminate"}}) {
      // The subscriptions go into a member so that they outlast this function. Each callback owns
      // a string copy of its label, because the loop variable is gone by the time a notification
      // arrives. A notification without an application, such as a Space change, is noted by its
      // label alone.
      subs.push_back(services.workspace->observe(
          kind, [this, label = std::string(label)](const WorkspaceNotification& n) {
            notes.push_back(label + (n.application ? ":" + n.application->name : ""));
          }));
    }
  }

  std::vector<Subscription> subs;
  std::vector<std::string> notes;
};

TEST_F(WindowsAndSpacesTest, WindowListGoesFrontToBackByLayerAndFilters) {
  using Option = WindowList::Option;
  const std::pair<Option, std::vector<std::uint32_t>> cases[] = {
      // The Dock's layer 20 comes first, the desktop picture's low layer last.
      {Option::All, {6, 31, 32, 40, 41, 50, 5}},
      // 40 is on a Space not shown, 50 is minimised.
      {Option::OnScreenOnly, {6, 31, 32, 41, 5}},
      {Option::OnScreenOnlyExcludingDesktop, {6, 31, 32, 41}},
  };
  for (const auto& [option, expected] : cases) {
    SCOPED_TRACE(static_cast<int>(option));
    EXPECT_EQ(listed(option), expected);
  }
  auto all = services.windowList->windows(Option::All);
  // Index 1 follows from the order checked above: the Dock's window 6 is at 0 and 31 comes next.
  // Index 3 below is 40, whose Space is not shown.
  const auto& editor = all[1];
  EXPECT_EQ(editor.number, 31u);
  EXPECT_EQ(editor.ownerPid, 501);
  EXPECT_EQ(editor.ownerName, "Code");
  EXPECT_EQ(editor.name, "main.c — proj — Visual Studio Code");
  EXPECT_EQ(editor.bounds, (ScreenRect{0, 24, 1440, 876}));
  EXPECT_TRUE(editor.onScreen);
  EXPECT_FALSE(all[3].onScreen);
}

TEST_F(WindowsAndSpacesTest, AlphaLayerAndAllSpacesChangeAWindowInPlace) {
  // The order and the element are taken before any change, to show at the end that the window was
  // altered and not replaced by a new one.
  const auto order = desktop->windowOrder();
  const AXElement dialog = desktop->windowElement(41);
  int events = 0;
  Subscription heard = desktop->addListener([&](const SimulatedDesktop::Event&) { ++events; });

  ASSERT_TRUE(desktop->setWindowLayer(41, 25).ok());
  ASSERT_TRUE(desktop->setWindowAlpha(41, 0.5).ok());
  // 41 was behind 40; with layer 25 it passes the Dock's layer 20. This list sorts by layer, while
  // windowOrder does not, which is why that order can stay the same below.
  EXPECT_EQ(listed(WindowList::Option::All), (std::vector<std::uint32_t>{41, 6, 31, 32, 40, 50, 5}))
      << "the new layer ranks it above the Dock";
  EXPECT_EQ(desktop->window(41)->layer, 25);
  EXPECT_EQ(desktop->window(41)->alpha, 0.5);

  // 40 lives on a Space that is not shown; on every Space it shows, and
  // back on one it stays where its display is now.
  ASSERT_TRUE(desktop->setWindowAllSpaces(40, true).ok());
  EXPECT_TRUE(desktop->window(40)->onScreen);
  EXPECT_EQ(desktop->spacesOfWindow(40), (std::vector<std::uint64_t>{1, 2}));
  ASSERT_TRUE(desktop->setWindowAllSpaces(40, false).ok());
  EXPECT_TRUE(desktop->window(40)->onScreen);
  // It began on Space 2 and ends on 1, the Space its display shows.
  EXPECT_EQ(desktop->spacesOfWindow(40), std::vector<std::uint64_t>{1});

  EXPECT_EQ(desktop->windowOrder(), order) << "no window moved in the stacking order";
  EXPECT_EQ(desktop->windowElement(41), dialog) << "the window's element lives on";
  // Events are delivered by the loop, so it has to run before a count of 0 means anything.
  sched.runUntilIdle();
  EXPECT_EQ(events, 0) << "no window was destroyed or created";

  // All five calls run while this array is being built, before the first result is checked.
  const std::pair<const char*, Expected<void>> refused[] = {
      {"alpha above 1", desktop->setWindowAlpha(41, 1.5)},
      {"alpha not a number", desktop->setWindowAlpha(41, std::nan(""))},
      {"alpha of no window", desktop->setWindowAlpha(999, 1)},
      {"layer of no window", desktop->setWindowLayer(999, 0)},
      {"Spaces of no window", desktop->setWindowAllSpaces(999, true)},
  };
  for (const auto& [name, result] : refused) EXPECT_FALSE(result.ok()) << name;
  // The two refused alpha values must leave the earlier 0.5 in place.
  EXPECT_EQ(desktop->window(41)->alpha, 0.5);
}

TEST_F(WindowsAndSpacesTest, HidingTheFrontApplicationHandsTheFrontOn) {
  ASSERT_TRUE(desktop->setHidden(501, true).ok());
  // Hiding 501 takes its windows 31 and 32 off the screen.
  EXPECT_EQ(listed(WindowList::Option::OnScreenOnlyExcludingDesktop),
            (std::vector<std::uint32_t>{6, 41}));
  // The Dock's window 6 is listed first, yet the front goes to 610, which owns 41: a window in a
  // higher layer does not decide who is in front.
  EXPECT_EQ(desktop->frontmost(), 610) << "the owner of the front window left on screen";
  EXPECT_TRUE(services.workspace->application(501)->hidden);
  ASSERT_TRUE(desktop->setHidden(501, false).ok());
  EXPECT_EQ(desktop->frontmost(), 610) << "showing again is not activating";
}

TEST_F(WindowsAndSpacesTest, ActivationBringsTheFocusedOrEveryWindowForward) {
  // With no options only the focused window 31 moves forward, so 40 stays ahead of 32. With
  // ActivateAllWindows 31 and 32 both pass 40. Adding ActivateIgnoringOtherApps changes nothing in
  // this order.
  const std::pair<std::uint32_t, std::vector<std::uint32_t>> cases[] = {
      {0, {31, 40, 32, 41, 50, 5, 6}},
      {ActivateAllWindows, {31, 32, 40, 41, 50, 5, 6}},
      {ActivateAllWindows | ActivateIgnoringOtherApps, {31, 32, 40, 41, 50, 5, 6}},
  };
  for (const auto& [options, expected] : cases) {
    SCOPED_TRACE(options);
    // Each case alters the stacking order and the hidden state, so the scene is loaded again to
    // give every case the same start.
    loadScene();
    // Puts another application's window in front and then hides 501, so that activation has to
    // restack windows, show the application again and take the front back.
    ASSERT_TRUE(desktop->raiseWindow(40).ok());
    ASSERT_TRUE(desktop->setHidden(501, true).ok());
    ASSERT_TRUE(services.workspace->activate("code", options).ok());
    EXPECT_EQ(desktop->windowOrder(), expected);
    EXPECT_EQ(services.workspace->frontmostApplication()->pid, 501);
    EXPECT_FALSE(services.workspace->application(501)->hidden);
    EXPECT_EQ(desktop->activations().back().options, options);
  }
  EXPECT_FALSE(services.workspace->activate(4242, 0).ok());
  EXPECT_FALSE(services.workspace->activate("com.example.absent", 0).ok());
}

TEST_F(WindowsAndSpacesTest, WorkspaceNotificationsArriveOnTheMainLoopInOrder) {
  recordWorkspace();
  ASSERT_TRUE(services.workspace->activate(501, 0).ok());  // already in front: nothing to tell
  // Raising a window also activates its owner, which gives the first note, "activate:Claude".
  ASSERT_TRUE(desktop->raiseWindow(41).ok());
  sim::Application desc;
  desc.name = "Late";
  // The new application is announced as launched but does not take the front, so there is no
  // "activate:Late" among the notes.
  auto late = desktop->addApplication(desc);
  ASSERT_TRUE(late.ok());
  ASSERT_TRUE(desktop->quitApplication(610).ok());  // the front one: Code takes over
  EXPECT_TRUE(notes.empty());
  sched.runUntilIdle();
  // Notes keep the order of the changes. Quitting the front application tells of its end first and
  // of its successor second.
  EXPECT_EQ(notes, (std::vector<std::string>{"activate:Claude", "launch:Late", "terminate:Claude",
                                             "activate:Code"}));
  EXPECT_EQ(services.workspace->runningApplications("claude-desktop").size(), 0u);
  EXPECT_EQ(services.workspace->frontmostApplication()->name, "Code");
  EXPECT_TRUE(services.workspace->frontmostApplication()->active);
}

TEST_F(WindowsAndSpacesTest, TheWindowListTellsWhatMovesOnTheMainLoop) {
  int told = 0;
  Subscription watch = services.windowList->watchChanges([&] { ++told; });
  ASSERT_TRUE(watch.isActive());
  const std::string main = desktop->displays()[0].spacesIdentifier;
  struct Case {
    const char* what;
    // Kept as a function so that each change runs in its own round of the loop, not while the
    // table is being built.
    std::function<Expected<void>()> change;
    bool tells;
  };
  // The rows build on each other and their order matters. The last row is no change only because
  // the second one already gave 31 those bounds, and 41 must be closed after the rows that raise
  // it and set its alpha.
  const Case cases[] = {
      {"a raise", [&] { return desktop->raiseWindow(41); }, true},
      {"a move", [&] { return desktop->setWindowBounds(31, {10, 30, 800, 600}); }, true},
      {"a minimised window", [&] { return desktop->setWindowMinimized(31, true); }, true},
      {"a new alpha", [&] { return desktop->setWindowAlpha(41, 0.5); }, true},
      {"another Space", [&] { return services.spaces->setCurrentSpace(main, 2); }, true},
      {"a closed window", [&] { return desktop->closeWindow(41); }, true},
      {"a new title", [&] { return desktop->setWindowTitle(32, "renamed"); }, false},
      {"the same bounds again", [&] { return desktop->setWindowBounds(31, {10, 30, 800, 600}); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    told = 0;
    ASSERT_TRUE(c.change().ok());
    EXPECT_EQ(told, 0) << "told on the main loop, not in the change";
    sched.runUntilIdle();
    // One change tells once, however many windows it affects. Switching to Space 2 takes 41 off
    // the screen and brings 40 on, and still counts as 1.
    EXPECT_EQ(told, c.tells ? 1 : 0);
  }
  watch.cancel();
  told = 0;
  // Raising 32 changes the stacking order, so a subscription still active would have been told.
  ASSERT_TRUE(desktop->raiseWindow(32).ok());
  sched.runUntilIdle();
  EXPECT_EQ(told, 0) << "the subscription ended";
}

TEST_F(WindowsAndSpacesTest, SpacesDescribeDisplaysAndSwitch) {
  const auto displays = desktop->displays();
  const std::string main = displays[0].spacesIdentifier, side = displays[1].spacesIdentifier;
  auto managed = services.spaces->managedDisplaySpaces();
  ASSERT_TRUE(managed.ok());
  ASSERT_EQ(managed->size(), 2u);
  EXPECT_EQ((*managed)[0].displayIdentifier, main);
  EXPECT_EQ((*managed)[0].currentSpace->id, 1u);
  EXPECT_TRUE((*managed)[0].spaces[1].isFullscreen());
  EXPECT_EQ((*managed)[1].currentSpace->id, 3u);

  // A window on a Space that is not shown still belongs to a display: 40 is on Space 2 of the main
  // one.
  EXPECT_EQ(*services.spaces->displayForWindow(40), main);
  EXPECT_EQ(*services.spaces->displayForWindow(32), side);
  EXPECT_EQ(*services.spaces->spacesForWindow(40), std::vector<std::uint64_t>{2});
  EXPECT_EQ(*services.spaces->spacesForWindow(5), (std::vector<std::uint64_t>{1, 2}))
      << "shown on every Space";
  EXPECT_FALSE(services.spaces->spacesForWindow(999).ok());

  recordWorkspace();
  ASSERT_TRUE(services.spaces->setCurrentSpace(main, 2).ok());
  ASSERT_TRUE(services.spaces->setCurrentSpace(main, 2).ok());  // no change, no notification
  // 31 and 41 leave with Space 1 and 40 arrives with Space 2. 32 stays because it is on the other
  // display, whose Space did not change.
  EXPECT_EQ(listed(WindowList::Option::OnScreenOnlyExcludingDesktop),
            (std::vector<std::uint32_t>{6, 32, 40}));
  EXPECT_FALSE(services.spaces->setCurrentSpace(main, 3).ok()) << "a Space of the other display";
  EXPECT_FALSE(services.spaces->setCurrentSpace("no-such-display", 1).ok());
  sched.runUntilIdle();
  // Exactly one note: neither the repeated switch nor the two refused ones add any.
  EXPECT_EQ(notes, std::vector<std::string>{"space"});
  EXPECT_EQ(desktop->frontmost(), 501) << "switching Spaces activates nothing by itself";
}

TEST_F(WindowsAndSpacesTest, UnavailableSpaceFunctionsFailEveryCall) {
  desktop->setSpacesAvailable(false);
  // Reading error() directly relies on every one of these calls failing.
  const std::vector<Error> errors = {
      services.spaces->managedDisplaySpaces().error(),
      services.spaces->displayForWindow(31).error(),
      services.spaces->spacesForWindow(31).error(),
      services.spaces->setCurrentSpace(desktop->displays()[0].spacesIdentifier, 2).error(),
  };
  for (const auto& e : errors) EXPECT_EQ(e.code, ENOSYS) << e.message;
  // The refused switch must not have taken effect: display 1 still shows Space 1.
  EXPECT_EQ(desktop->currentSpace(1), 1u);
}

TEST_F(WindowsAndSpacesTest, ScreensUseBottomLeftCoordinates) {
  auto screens = services.screens->screens();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0].frame, (ScreenRect{0, 0, 1440, 900}));
  // The 24 point menu bar is at the top, so the height falls to 900 - 24 = 876 while the bottom
  // edge stays at 0.
  EXPECT_EQ(screens[0].visibleFrame, (ScreenRect{0, 0, 1440, 876}));
  EXPECT_DOUBLE_EQ(screens[0].menuBarThickness, 24);
  // 1080 high, top aligned with the primary screen's top.
  EXPECT_EQ(screens[1].frame, (ScreenRect{1440, -180, 1920, 1080}));
  EXPECT_DOUBLE_EQ(screens[1].scaleFactor, 1);
  EXPECT_EQ(services.screens->primaryScreen()->displayId, 1u);

  desktop->movePointer({100, 100});
  // The desktop counts down from the top and the screens count up from the bottom, so 100 becomes
  // 900 - 100 = 800.
  EXPECT_EQ(services.screens->pointerLocation(), (ScreenPoint{100, 800}));
  // The second screen covers x from 1440 to 3360, which includes 2000; -50 is to the left of both
  // screens.
  EXPECT_EQ(services.screens->screenContaining({2000, 0})->displayId, 2u);
  EXPECT_FALSE(services.screens->screenContaining({-50, 0}));
}

TEST_F(WindowsAndSpacesTest, AnotherThreadReadsWhileTheMainThreadChangesThings) {
  // The scan queue reads windows and trees while the main thread raises and
  // moves them; every read must see a whole state.
  std::atomic<bool> stop{false};
  // Counted by the reader and looked at by the main thread, hence atomic. The reader only counts
  // bad results and leaves the verdict to the main thread.
  std::atomic<std::size_t> reads{0}, bad{0};
  std::thread reader([&] {
    while (!stop) {
      auto list = services.windowList->windows(WindowList::Option::All);
      auto windows = ax().elementsAttribute(ax().applicationElement(501), "AXWindows");
      // Raising and moving never change how many windows there are, so anything but 7 in all and 2
      // for 501 means a half-made change was seen. ok() is tested before the size because a failed
      // result has no list.
      bad += (list.size() != 7 || !windows.ok() || windows->size() != 2) ? 1 : 0;
      ++reads;
    }
  });
  // Keeps changing until the reader has overlapped with the changes a while.
  bool changed = true;
  // Runs at least 2000 rounds and goes on until 200 reads have happened, in case the reader starts
  // late. A failed change ends the loop through the flag; an ASSERT here would return with the
  // thread unjoined, and its destructor would end the program.
  for (int i = 0; changed && (i < 2000 || reads < 200); ++i) {
    // Alternating between 40 and 31 makes each raise a real reorder, and the x position runs from
    // 1500 to 1599 so that each move differs from the one before.
    changed = desktop->raiseWindow(i % 2 ? 31 : 40).ok() &&
              desktop->setWindowBounds(32, {1500.0 + i % 100, 40, 1200, 800}).ok();
  }
  stop = true;
  // The reader uses locals of this test by reference, so it has to finish before they go away;
  // joining also makes the counts final before they are checked.
  reader.join();
  EXPECT_TRUE(changed);
  EXPECT_EQ(bad, 0u);
  sched.runUntilIdle();
}

}  // namespace
}  // namespace gp
