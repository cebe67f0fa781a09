// The running applications from sway's tree, activation by container id
// (never left urgent), opening handed on, and the notifications sway's
// events give.
#include <gtest/gtest.h>

#include "platform/foundation/Files.h"
#include "platform/wayland/sway/SwayWorkspace.h"
#include "tests/wayland/ScriptedSway.h"

namespace gp {
namespace {

using Kind = WorkspaceNotification::Kind;

// The workspace that opening is handed on to. It only records what it is asked to open, as one
// string per call, and its other methods give empty results, so an application seen in these tests
// must come from sway's tree.
class Opener final : public Workspace {
 public:
  std::vector<RunningApplication> runningApplications() const override { return {}; }
  std::optional<RunningApplication> application(pid_t) const override { return std::nullopt; }
  std::optional<RunningApplication> frontmostApplication() const override { return std::nullopt; }
  Expected<void> activate(pid_t, std::uint32_t) override { return {}; }
  Expected<void> openURL(const std::string& url) override {
    opened.push_back(url);
    return {};
  }
  Expected<void> open(const std::string& target, const std::string& bundle) override {
    opened.push_back(target + " with " + bundle);
    return {};
  }
  Subscription observe(Kind, Observer) override { return {}; }
  std::vector<std::string> opened;
};

class SwayWorkspaceTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps gtest from running the test body, so the tests can use `made`
  // without checking it.
  void SetUp() override {
    auto tree = files::readFile(std::string(GP_FIXTURES_DIR) + "/sway/tree.json", 1 << 20);
    ASSERT_TRUE(tree);
    sway->replies[sway::Message::GetTree] = *tree;
    // The function maps a process to its desktop id. Only 500 has one; for the others it gives an
    // empty string.
    made = std::make_unique<sway::SwayWorkspace>(
        sway, [](pid_t pid) { return pid == 500 ? std::string("org.xterm") : std::string(); }, opener);
  }
  // Shared with the workspace under test, so a test can change replies or refusals and read the
  // commands while `made` is using it.
  std::shared_ptr<swaytest::ScriptedSway> sway = std::make_shared<swaytest::ScriptedSway>();
  std::shared_ptr<Opener> opener = std::make_shared<Opener>();
  std::unique_ptr<sway::SwayWorkspace> made;  // over the tree above
};

TEST_F(SwayWorkspaceTest, ApplicationsAreTheProcessesWithViews) {
  std::vector<pid_t> pids;
  for (const auto& app : made->runningApplications()) pids.push_back(app.pid);
  // One entry per process, in ascending order of pid rather than in the front-to-back order of the
  // views.
  EXPECT_EQ(pids, (std::vector<pid_t>{400, 401, 402, 500, 600, 900}));
  auto front = made->frontmostApplication();
  ASSERT_TRUE(front);
  // Process 500 owns the focused view, the xterm.
  EXPECT_EQ(front->pid, 500);
  EXPECT_EQ(front->desktopId, "org.xterm");
  // The name is the view's app id or X11 class, even where a desktop id is known.
  EXPECT_EQ(front->name, "XTerm");
  EXPECT_TRUE(front->active);
  EXPECT_EQ(made->application(402)->name, "org.example.Mail");
  // A process without a view is not an application here, whether or not it is running.
  EXPECT_FALSE(made->application(12345));
}

TEST_F(SwayWorkspaceTest, ActivationFocusesByContainerAndClearsUrgency) {
  // Takes sway's container id, the same number the window list gives.
  ASSERT_TRUE(made->raiseWindow(21));
  // The application's front view, in sway's focus order.
  ASSERT_TRUE(made->activate(400, ActivateIgnoringOtherApps));
  // Each activation sends two commands, the focus first and then the clearing of urgency. Process
  // 400 is resolved to its container 10 before anything is sent.
  EXPECT_EQ(sway->commands, (std::vector<std::string>{"[con_id=21] focus", "[con_id=21] urgent disable",
                                                      "[con_id=10] focus", "[con_id=10] urgent disable"}));
  // Emptied so that the check below sees only what the two failing calls send.
  sway->commands.clear();
  // An unknown window gives ENOENT and an unknown process ESRCH. Both are found out from the tree,
  // so no command goes to sway.
  EXPECT_EQ(made->raiseWindow(99).error().code, ENOENT);
  EXPECT_EQ(made->activate(12345, 0).error().code, ESRCH);
  EXPECT_TRUE(sway->commands.empty());
  // sway refusing the focus is the raise's error.
  sway->refusals["focus"] = "No matching node";
  auto refused = made->raiseWindow(21);
  ASSERT_FALSE(refused);
  // sway's own wording must survive in the error, so only a part of the message is compared.
  EXPECT_NE(refused.error().message.find("No matching node"), std::string::npos);
}

TEST_F(SwayWorkspaceTest, OpeningIsHandedOn) {
  ASSERT_TRUE(made->openURL("https://example.org"));
  ASSERT_TRUE(made->open("/tmp/x", "code"));
  EXPECT_EQ(opener->opened, (std::vector<std::string>{"https://example.org", "/tmp/x with code"}));
  // Without a workspace to hand on to, opening fails with ENOSYS.
  sway::SwayWorkspace alone(sway, {}, nullptr);
  EXPECT_EQ(alone.openURL("https://example.org").error().code, ENOSYS);
}

TEST_F(SwayWorkspaceTest, EventsBecomeNotifications) {
  std::vector<std::pair<Kind, pid_t>> seen;
  // The subscriptions are kept here because an observer hears events only as long as its
  // subscription lives.
  std::vector<Subscription> subs;
  for (Kind kind : {Kind::DidActivateApplication, Kind::ActiveSpaceDidChange, Kind::DidLaunchApplication,
                    Kind::DidTerminateApplication}) {
    // Records the kind observed with the process it concerns, or 0 where the notification names no
    // application, as for a change of Space.
    subs.push_back(made->observe(kind, [&seen, kind](const WorkspaceNotification& n) {
      seen.emplace_back(kind, n.application ? n.application->pid : 0);
    }));
  }
  // The process is taken from the event's container.
  made->handleEvent(sway::Event::Window, {{"change", "focus"}, {"container", {{"id", 22}, {"pid", 402}}}});
  made->handleEvent(sway::Event::Workspace, {{"change", "focus"}});
  // Only a workspace's "focus" changes the active Space; "init" must add nothing to the list.
  made->handleEvent(sway::Event::Workspace, {{"change", "init"}});
  // A process gone from the tree, another come.
  std::string tree = sway->replies[sway::Message::GetTree];
  // The text searched for is 10 characters long, so the replacement keeps the rest of the JSON as
  // it is.
  tree.replace(tree.find("\"pid\": 402"), 10, "\"pid\": 403");
  sway->replies[sway::Message::GetTree] = tree;
  // This event carries no pid, so the change has to come from the tree: 403 is new and 402 is
  // gone. The launch is reported before the termination.
  made->handleEvent(sway::Event::Window, {{"change", "new"}, {"container", {{"id", 22}}}});
  made->handleEvent(sway::Event::Window, {{"change", "title"}});
  // A payload that is no object is ignored, as the title change before it is.
  made->handleEvent(sway::Event::Window, nlohmann::json::array());
  EXPECT_EQ(seen, (std::vector<std::pair<Kind, pid_t>>{{Kind::DidActivateApplication, 402},
                                                       {Kind::ActiveSpaceDidChange, 0},
                                                       {Kind::DidLaunchApplication, 403},
                                                       {Kind::DidTerminateApplication, 402}}));
  // An ended subscription hears nothing more, also after the service went.
  subs.clear();
  made->handleEvent(sway::Event::Workspace, {{"change", "focus"}});
  // A fifth entry would mean that the workspace focus above still reached an ended subscription.
  EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
}  // namespace gp
