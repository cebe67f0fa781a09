// A refresh reads the window list once on each side: the scan's parts (the
// desktop app's watch, the editors' listing, the editors' windows) share one
// reading, and so do the publish's steps; the next refresh reads again and
// sees what changed meanwhile. Over a desktop that answers its workspace
// from its window list, as an X display does, where every reading is rounds
// of requests about every window.
#include <gtest/gtest.h>

#include <map>

#include "platform/system/TurnReading.h"
#include "tests/core/AppControllerFixture.h"
#include "tests/core/AppControllerPeer.h"

namespace gp {
namespace {

using test::AppHarness;

// The simulated desktop's list and workspace behind one reading of the whole
// list: a question to either takes a reading (counted), and a turn
// (WindowList::shareReads) shares one, as the X display does.
class OneListDesktop {
 public:
  struct Listing {
    std::map<WindowList::Option, std::vector<WindowInfo>> windows;
    std::vector<RunningApplication> apps;
    std::optional<RunningApplication> front;
  };

  OneListDesktop(std::shared_ptr<WindowList> list, std::shared_ptr<Workspace> workspace)
      : list(std::move(list)), workspace(std::move(workspace)) {}

  Listing read() {
    ++questions;
    return reading.read([this] {
      Listing l;
      for (auto option : {WindowList::Option::All, WindowList::Option::OnScreenOnly,
                          WindowList::Option::OnScreenOnlyExcludingDesktop})
        l.windows[option] = list->windows(option);
      l.apps = workspace->runningApplications();
      l.front = workspace->frontmostApplication();
      return l;
    });
  }

  std::shared_ptr<WindowList> list;
  std::shared_ptr<Workspace> workspace;
  TurnReading<Listing> reading;
  int questions = 0;  // asked of the list or the workspace, shared or not
};

class OneListWindows final : public WindowList {
 public:
  explicit OneListWindows(OneListDesktop& d) : d_(d) {}
  std::vector<WindowInfo> windows(Option option) const override { return d_.read().windows[option]; }
  Subscription watchChanges(std::function<void()> fn) const override { return d_.list->watchChanges(std::move(fn)); }
  Subscription shareReads() const override { return d_.reading.share(); }

 private:
  OneListDesktop& d_;
};

class OneListWorkspace final : public Workspace {
 public:
  explicit OneListWorkspace(OneListDesktop& d) : d_(d) {}
  std::vector<RunningApplication> runningApplications() const override { return d_.read().apps; }
  std::optional<RunningApplication> application(pid_t pid) const override {
    for (RunningApplication& app : d_.read().apps)
      if (app.pid == pid) return std::move(app);
    return std::nullopt;
  }
  std::optional<RunningApplication> frontmostApplication() const override { return d_.read().front; }
  Expected<void> activate(pid_t pid, std::uint32_t options) override {
    auto done = d_.workspace->activate(pid, options);
    d_.reading.drop();
    return done;
  }
  Expected<void> openURL(const std::string& url) override { return d_.workspace->openURL(url); }
  Expected<void> open(const std::string& target, const std::string& id) override {
    return d_.workspace->open(target, id);
  }
  Subscription observe(WorkspaceNotification::Kind kind, Observer fn) override {
    return d_.workspace->observe(kind, std::move(fn));
  }
  using Workspace::activate;
  using Workspace::runningApplications;

 private:
  OneListDesktop& d_;
};

// Attention whose publish step asks what the real one asks on a display:
// the front application and the windows on screen, twice (the home and its
// origin, then the front session), and what it saw each time.
class AskingAttention final : public AttentionServices {
 public:
  AskingAttention(const Workspace& workspace, const WindowList& windows) : workspace_(workspace), windows_(windows) {}
  void noteLaunchFocusToken(const std::string&) override {}
  void noteLaunchFlashToken(const std::string&) override {}
  void published(const std::vector<SessionRow>&) override {
    for (int i = 0; i < 2; ++i) {
      auto front = workspace_.frontmostApplication();
      fronts.push_back(front ? front->pid : 0);
      listed.push_back(windows_.windows(WindowList::Option::OnScreenOnlyExcludingDesktop).size());
    }
  }
  void trackHome() override {}
  void checkFocusFlash() override {}
  void jumpToNextAttention() override {}

  std::vector<pid_t> fronts;
  std::vector<std::size_t> listed;

 private:
  const Workspace& workspace_;
  const WindowList& windows_;
};

class SharedWindowReadsTest : public ::testing::Test {
 protected:
  SharedWindowReadsTest() : display(h.desktopServices.windowList, h.desktopServices.workspace) {
    h.desktopServices.windowList = std::make_shared<OneListWindows>(display);
    h.desktopServices.workspace = std::make_shared<OneListWorkspace>(display);
  }
  void launch() {
    h.build();
    h.app->applicationDidFinishLaunching();
    h.loop.runUntilIdle();
  }
  // Readings and questions of one refresh: its scan and its publish.
  std::pair<std::int64_t, int> refresh() {
    const std::int64_t readings = display.reading.readings();
    const int questions = display.questions;
    const std::int64_t published = h.app->refreshCounts().published;
    h.app->refresh();
    h.loop.runUntilIdle();
    EXPECT_EQ(h.app->refreshCounts().published, published + 1);
    return {display.reading.readings() - readings, display.questions - questions};
  }

  AppHarness h;
  OneListDesktop display;
};

TEST_F(SharedWindowReadsTest, AScanReadsOnceAndTheNextScanSeesAWindowOpened) {
  h.addSession(4242, 3, "work/alpha", "working");
  launch();
  const auto [readings, questions] = refresh();
  EXPECT_EQ(readings, 1) << "one reading for the scan (the publish asks nothing here)";
  EXPECT_GE(questions, 3) << "the desktop app's watch, the editors' listing and their windows";
  const std::map<std::uint32_t, std::string> before = AppControllerPeer::editorWindows(*h.app).titles();
  EXPECT_EQ(before.size(), 1u);

  // A second editor window: the next scan reads again and finds it.
  sim::Window second;
  second.title = "util.c — proj — Visual Studio Code";
  auto number = h.desktop->addWindow(710, second);
  ASSERT_TRUE(number.ok());
  EXPECT_EQ(refresh().first, 1);
  const auto& after = AppControllerPeer::editorWindows(*h.app).titles();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after.at(*number), second.title);
}

TEST_F(SharedWindowReadsTest, ThePublishStepsShareOneReadingAndTheNextPublishSeesTheFrontChange) {
  AskingAttention* asking = nullptr;
  h.attentionInner = [&](const AttentionLinks&) {
    auto a = std::make_unique<AskingAttention>(*h.desktopServices.workspace, *h.desktopServices.windowList);
    asking = a.get();
    return a;
  };
  h.addSession(4242, 3, "work/alpha", "working");
  launch();
  ASSERT_NE(asking, nullptr);
  EXPECT_EQ(refresh().first, 2) << "one for the scan, one for the publish's four questions";
  EXPECT_EQ(asking->fronts.back(), 700);
  const std::size_t shown = asking->listed.back();

  // Between refreshes the editor comes to the front and opens a window.
  ASSERT_TRUE(h.desktop->setFrontmost(710).ok());
  ASSERT_TRUE(h.desktop->addWindow(710, sim::Window{.title = "notes.md — proj"}).ok());
  asking->fronts.clear();
  asking->listed.clear();
  EXPECT_EQ(refresh().first, 2);
  EXPECT_EQ(asking->fronts, (std::vector<pid_t>{710, 710}));
  EXPECT_EQ(asking->listed, (std::vector<std::size_t>{shown + 1, shown + 1}));
}

}  // namespace
}  // namespace gp
