// Hot keys, scripts, idle time, opening, sounds and the pasteboard.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DesktopTestSupport.h"
#include "platform/simulated/SimulatedPasteboard.h"

namespace gp {
namespace {

// GoogleTest makes a new fixture object for each test and calls SetUp before its body, so hot
// keys, scripts and idle time changed in one test start over from the scene in the next.
class ServicesTest : public test::DesktopFixture {
 protected:
  void SetUp() override { loadScene(); }
};

constexpr std::uint32_t kCtrlOptCmd = HotKeyControl | HotKeyOption | HotKeyCommand;

TEST_F(ServicesTest, HotKeyPressReachesItsCallbackOnTheMainLoop) {
  std::vector<std::string> fired;
  // The callbacks hold the local vector by reference, so presses have to be delivered by
  // runUntilIdle while this test body is still running.
  auto open = services.hotKeys->registerHotKey(11, kCtrlOptCmd, [&] { fired.push_back("open"); });
  ASSERT_TRUE(open.ok()) << open.error().message;
  // Key code 11 is used again with fewer modifiers. Code and modifiers together identify a hot
  // key, so this is a second registration with its own id, not a duplicate.
  auto other =
      services.hotKeys->registerHotKey(11, HotKeyCommand, [&] { fired.push_back("other"); });
  ASSERT_TRUE(other.ok());
  EXPECT_NE(*open, *other);

  // The result of a press tells whether a registration matched, not whether its callback has run.
  EXPECT_TRUE(desktop->pressHotKey(11, kCtrlOptCmd));
  EXPECT_FALSE(desktop->pressHotKey(11, HotKeyShift)) << "no registration for that combination";
  EXPECT_TRUE(fired.empty()) << "delivered by the main loop, not by the press";
  sched.runUntilIdle();
  EXPECT_EQ(fired, std::vector<std::string>{"open"});

  // A press already posted is dropped when the key is unregistered first.
  EXPECT_TRUE(desktop->pressHotKey(11, HotKeyCommand));
  // The press above was accepted and is still waiting in the loop. Unregistering before the loop
  // runs must stop it, so the list stays at the single "open".
  services.hotKeys->unregisterHotKey(*other);
  sched.runUntilIdle();
  EXPECT_EQ(fired, std::vector<std::string>{"open"});
  EXPECT_FALSE(desktop->pressHotKey(11, HotKeyCommand));
  services.hotKeys->unregisterHotKey(9999);  // unknown: nothing happens
}

TEST_F(ServicesTest, HotKeysAlreadyTakenAreRefused) {
  // The scene gives 45 with control, option and command to another application.
  auto taken = services.hotKeys->registerHotKey(45, kCtrlOptCmd, [] {});
  // This has to be an ASSERT, because the next line reads the error, which is there only when the
  // call failed.
  ASSERT_FALSE(taken.ok());
  EXPECT_NE(taken.error().message.find("held by another application"), std::string::npos);
  auto first = services.hotKeys->registerHotKey(12, HotKeyCommand, [] {});
  ASSERT_TRUE(first.ok());
  EXPECT_FALSE(services.hotKeys->registerHotKey(12, HotKeyCommand, [] {}).ok())
      << "registered twice";
  // The refused second attempt left the first registration in place, so its id is the one that
  // frees the combination.
  services.hotKeys->unregisterHotKey(*first);
  EXPECT_TRUE(services.hotKeys->registerHotKey(12, HotKeyCommand, [] {}).ok()) << "free again";
}

TEST_F(ServicesTest, HotKeysEndWithTheirService) {
  // A second set of services on the same desktop lets the test destroy one hot key service while
  // the desktop lives on to be asked what is still registered.
  auto own = makeSimulatedServices(desktop, sched);
  ASSERT_TRUE(own.hotKeys->registerHotKey(3, HotKeyCommand, [] {}).ok());
  EXPECT_EQ(desktop->registeredHotKeys().size(), 1u);
  own.hotKeys.reset();
  EXPECT_TRUE(desktop->registeredHotKeys().empty());
}

TEST_F(ServicesTest, ScriptsAreRecordedAndAnsweredByTheFirstMatchingRule) {
  const std::string terminalScript =
      "tell application \"Terminal\"\n    repeat with w in windows\n        repeat with t in tabs "
      "of w\n"
      "            if tty of t is \"/dev/ttys003\" then";
  // The scene's rule answers with an empty result, so its effect shows in the desktop: application
  // 700 comes to the front, and window 50 with it.
  auto result = services.scriptRunner->run(terminalScript);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(*result, "");
  EXPECT_EQ(desktop->frontmost(), 700) << "the rule activates Terminal";
  EXPECT_EQ(desktop->windowOrder().front(), 50u) << "and raises its window";

  auto failed = services.scriptRunner->run("tell application \"iTerm\" to activate");
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().message, "Application isn't running.");

  // This rule is added only after the two runs above, so it cannot have answered either of them.
  desktop->addScriptRule({"", "fallback", std::nullopt, std::nullopt, std::nullopt});
  EXPECT_EQ(*services.scriptRunner->run("return 1"), "fallback");
  // All three runs are recorded, oldest first, including the one that failed.
  EXPECT_EQ(desktop->scripts().size(), 3u);
  EXPECT_EQ(desktop->scripts().front(), terminalScript);
}

TEST_F(ServicesTest, IdleTimeGrowsWithTheClockAndInputResetsIt) {
  EXPECT_DOUBLE_EQ(services.idleTime->secondsSinceLastInput(), 3);
  // The scene starts at 3 idle seconds, so advancing the clock by 12 gives 15.
  sched.advance(12);
  EXPECT_DOUBLE_EQ(services.idleTime->secondsSinceLastInput(), 15);
  desktop->movePointer({10, 10});
  EXPECT_DOUBLE_EQ(services.idleTime->secondsSinceLastInput(), 0);
  sched.advance(4);
  // No hot key is registered here, so the press returns false, yet it still counts as input: the 4
  // seconds just added go back to 0.
  EXPECT_FALSE(desktop->pressHotKey(1, HotKeyCommand));
  EXPECT_DOUBLE_EQ(services.idleTime->secondsSinceLastInput(), 0) << "a key press is input too";
  // Setting the idle time gives a new starting point that the clock goes on from: 60 + 1 = 61.
  desktop->setIdleSeconds(60);
  sched.advance(1);
  EXPECT_DOUBLE_EQ(services.idleTime->secondsSinceLastInput(), 61);
}

TEST_F(ServicesTest, OpeningUsesTheRunningApplicationOrLaunchesAnInstalledOne) {
  std::vector<std::string> launched;
  // The callback uses n.application without a check, so it relies on a launch notification
  // carrying its application.
  auto sub = services.workspace->observe(
      WorkspaceNotification::Kind::DidLaunchApplication,
      [&](const WorkspaceNotification& n) { launched.push_back(n.application->name); });
  ASSERT_TRUE(services.workspace->open("/Users/me/proj", "terminal").ok());
  EXPECT_EQ(desktop->frontmost(), 700);
  ASSERT_TRUE(services.workspace->open("/Users/me/proj", "com.googlecode.iterm2").ok());
  // The identifier now finds exactly one running application, the one that open launched and
  // brought to the front.
  auto iterm = services.workspace->runningApplications("com.googlecode.iterm2");
  ASSERT_EQ(iterm.size(), 1u);
  EXPECT_EQ(desktop->frontmost(), iterm[0].pid);
  EXPECT_FALSE(services.workspace->open("/Users/me/proj", "com.example.absent").ok());
  EXPECT_FALSE(services.workspace->open("/Users/me/proj", "").ok());

  const char* settings =
      "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility";
  EXPECT_TRUE(services.workspace->openURL(settings).ok());
  // In turn: an empty string, no colon, nothing before the colon, and a scheme that begins with a
  // digit, where URL schemes must begin with a letter.
  for (const char* bad : {"", "no scheme", ":nothing", "1http://x"}) {
    EXPECT_FALSE(services.workspace->openURL(bad).ok()) << bad;
  }
  using Open = SimulatedDesktop::OpenRequest;
  // Only the three successful requests are recorded, in call order; a URL is stored with an empty
  // application. The refused applications and URLs leave no entry.
  EXPECT_EQ(desktop->openRequests(), (std::vector<Open>{{"/Users/me/proj", "terminal"},
                                                        {"/Users/me/proj", "com.googlecode.iterm2"},
                                                        {settings, ""}}));
  sched.runUntilIdle();
  // Terminal was already running, so opening with it launches nothing and iTerm2 is the only name.
  EXPECT_EQ(launched, std::vector<std::string>{"iTerm2"});
}

TEST_F(ServicesTest, SoundsPlayKnownNamesAtAClampedVolume) {
  EXPECT_EQ(services.sounds->names().size(), 26u);
  EXPECT_TRUE(services.sounds->play("complete", 0.75).ok());
  // A volume of 3 is accepted and played at 1.0, as the last check shows.
  EXPECT_TRUE(services.sounds->play("dialog-warning", 3).ok());
  EXPECT_FALSE(services.sounds->play("off", 1).ok());
  // Not-a-number is refused instead of clamped, since it compares false with any limit.
  EXPECT_FALSE(services.sounds->play("complete", std::nan("")).ok());
  auto played = desktop->playedSounds();
  // The refused calls must leave no record. The ASSERT also guards the indexing below.
  ASSERT_EQ(played.size(), 2u);
  EXPECT_DOUBLE_EQ(played[0].volume, 0.75);
  EXPECT_EQ(played[1].name, "dialog-warning");
  EXPECT_DOUBLE_EQ(played[1].volume, 1.0);
}

TEST_F(ServicesTest, PasteboardKeepsTypedDataUntilCleared) {
  SimulatedPasteboard board(desktop);
  // Later counts are compared with this value, so the test does not depend on where the count
  // starts.
  const auto start = board.changeCount();
  EXPECT_EQ(board.clear(), start + 1);
  ASSERT_TRUE(board.setData("com.glimmerpod.row", "3").ok());
  ASSERT_TRUE(board.setData("public.utf8-plain-text", "proj").ok());
  // Writing a type again replaces its data but keeps its place: the row type is still listed first
  // and now holds "4".
  ASSERT_TRUE(board.setData("com.glimmerpod.row", "4").ok());
  EXPECT_FALSE(board.setData("", "x").ok());
  EXPECT_EQ(board.types(),
            (std::vector<std::string>{"com.glimmerpod.row", "public.utf8-plain-text"}));
  EXPECT_EQ(board.data("com.glimmerpod.row"), "4");
  EXPECT_FALSE(board.data("public.png"));
  board.clear();
  EXPECT_TRUE(board.types().empty());
  // Two clears raise the count by 2; the setData calls in between add nothing to it.
  EXPECT_EQ(board.changeCount(), start + 2);
}

}  // namespace
}  // namespace gp
