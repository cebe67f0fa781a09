// The application object: launching, running and terminating, activation,
// appearance, screens and the pointer.
#include <gtest/gtest.h>

#include "platform/ui/ApplicationDelegate.h"
#include "tests/ui/WindowTestSupport.h"

namespace gp::wintest {
namespace {

// Writes a short word into calls for the launch, terminate, activation and appearance callbacks,
// so a test can compare a whole sequence in order. The two flags are the answers given to the
// application and may be changed in the middle of a run. The question about the last window is
// answered without being recorded.
class RecordingAppDelegate : public ApplicationDelegate {
 public:
  std::vector<std::string> calls;
  bool allowTerminate = true;
  bool quitAfterLastWindow = false;
  void applicationWillFinishLaunching(Application&) override { calls.push_back("willFinish"); }
  void applicationDidFinishLaunching(Application&) override { calls.push_back("didFinish"); }
  bool applicationShouldTerminate(Application&) override {
    calls.push_back("shouldTerminate");
    return allowTerminate;
  }
  void applicationWillTerminate(Application&) override { calls.push_back("willTerminate"); }
  bool applicationShouldTerminateAfterLastWindowClosed(Application&) override { return quitAfterLastWindow; }
  void applicationDidBecomeActive(Application&) override { calls.push_back("active"); }
  void applicationDidResignActive(Application&) override { calls.push_back("inactive"); }
  void applicationDidChangeAppearance(Application&) override { calls.push_back("appearance"); }
};

class ApplicationTest : public WindowFixture {
 protected:
  ApplicationTest() { app.setDelegate(&delegate); }
  RecordingAppDelegate delegate;
};

TEST_F(ApplicationTest, RunsUntilTerminatedAndAsksFirst) {
  delegate.allowTerminate = false;
  // Both timers are set before run(), which hands control to the loop until termination. The first
  // terminate is refused, so the loop has to live on to reach the second.
  loop.after(1, [&] { app.terminate(); });
  loop.after(2, [&] {
    delegate.allowTerminate = true;
    app.terminate();
  });
  app.run();
  EXPECT_TRUE(app.isTerminated());
  // The refused attempt leaves a shouldTerminate with no willTerminate after it; the second
  // question is followed by the real end.
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"willFinish", "didFinish", "shouldTerminate",
                                                      "shouldTerminate", "willTerminate"}));
  // The loop's clock starts at 10,000 here and the accepted terminate is due 2 later, so a larger
  // value would mean the run went on after it.
  EXPECT_DOUBLE_EQ(loop.now(), 10'000 + 2) << "the run ended with the accepted terminate";
}

TEST_F(ApplicationTest, ClosingTheLastTitledWindowTerminatesWhenTheDelegateSaysSo) {
  delegate.quitAfterLastWindow = true;
  auto first = titled(Rect::make(0, 0, 100, 100));
  auto second = titled(Rect::make(0, 0, 100, 100));
  auto panel = borderlessPanel(Rect::make(0, 0, 10, 10));
  first->orderFront();
  second->orderFront();
  panel->orderFront();
  // With second still open, closing first must not end the application, although the delegate
  // would agree to it.
  first->performClose();
  EXPECT_FALSE(app.isTerminated());
  second->performClose();
  EXPECT_TRUE(app.isTerminated()) << "a borderless panel does not keep the application running";
}

TEST_F(ApplicationTest, ActivationReachesTheServerDelegateAndTrackingState) {
  // Puts another process in front beforehand, so that deactivate() has somebody to hand the front
  // back to.
  server.setFrontmostPid(77);
  auto w = titled(Rect::make(0, 0, 100, 100));
  w->makeKeyAndOrderFront();
  app.activate();
  EXPECT_TRUE(app.isActive());
  EXPECT_EQ(server.frontmostPid(), server.ownPid());
  EXPECT_TRUE(w->isApplicationActive());
  app.deactivate();
  EXPECT_FALSE(app.isActive());
  EXPECT_EQ(server.frontmostPid(), 77) << "the previous application gets the front back";
  EXPECT_FALSE(w->isApplicationActive());
  EXPECT_EQ(app.keyWindow(), w.get()) << "key status waits for the return";
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"active", "inactive"}));

  // A refused activation changes nothing, even though the same call worked above.
  app.setMayActivate(false);
  app.activate();
  EXPECT_FALSE(app.isActive());
}

TEST_F(ApplicationTest, WindowsFollowTheApplicationAppearanceUnlessTheyHaveTheirOwn) {
  auto follows = titled(Rect::make(0, 0, 100, 100));
  auto own = titled(Rect::make(0, 0, 100, 100));
  own->setWindowAppearance(Appearance::Light);
  app.setSystemAppearance(Appearance::Dark);
  EXPECT_EQ(follows->appearance(), Appearance::Dark);
  EXPECT_EQ(own->appearance(), Appearance::Light);
  app.setAppearance(Appearance::Light);
  EXPECT_EQ(follows->appearance(), Appearance::Light);
  EXPECT_EQ(app.effectiveAppearance(), Appearance::Light);
  // Dropping the window's own value makes it follow the application again, and dropping the
  // application's value falls back to the system's Dark. So own goes from Light to Dark.
  own->setWindowAppearance(std::nullopt);
  app.setAppearance(std::nullopt);
  EXPECT_EQ(own->appearance(), Appearance::Dark);
  // The three are the system change to Dark, the application's Light and its reset. Changes to a
  // single window's appearance do not reach the delegate.
  EXPECT_EQ(std::count(delegate.calls.begin(), delegate.calls.end(), "appearance"), 3);
}

TEST_F(ApplicationTest, ScreensComeFromTheServerWithTheirInsetsAndScale) {
  // The visible frame stops short of the full one by the last number: 982 - 945 = 37 here and 1080
  // - 1055 = 25 below. The two screens meet at x = 1512.
  ScreenInfo main{1, "main", {0, 0, 1512, 982}, {0, 0, 1512, 945}, 2, 37};
  ScreenInfo side{2, "side", {1512, 0, 1920, 1080}, {1512, 0, 1920, 1055}, 1, 25};
  server.setScreens({main, side});
  server.setSafeAreaInsets(1, {32, 0, 0, 0});
  auto screens = app.screens();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0].frame(), Rect::make(0, 0, 1512, 982));
  EXPECT_EQ(screens[0].visibleFrame().maxY(), 945);
  EXPECT_EQ(screens[0].safeAreaInsets().top, 32);
  EXPECT_EQ(screens[1].backingScaleFactor(), 1);
  EXPECT_EQ(screens[1].displayId(), 2u);

  // A window lives on the screen that holds most of it, and draws at its scale.
  auto w = titled(Rect::make(1400, 100, 400, 300));
  // The window runs from x = 1400 to 1800: 112 points on the first screen, 288 on the second.
  EXPECT_EQ(w->screen()->displayId(), 2u);
  EXPECT_EQ(w->backingScale(), 1);
  w->makeKeyAndOrderFront();
  EXPECT_EQ(app.mainScreen()->displayId(), 2u) << "the key window's screen";
  w->setFrameOrigin({100, 100});
  EXPECT_EQ(w->backingScale(), 2);
  // Off every screen: no screen, and the primary one counts as main.
  w->setFrameOrigin({-5000, -5000});
  EXPECT_FALSE(w->screen());
  EXPECT_EQ(app.mainScreen()->displayId(), 1u);
}

}  // namespace
}  // namespace gp::wintest
