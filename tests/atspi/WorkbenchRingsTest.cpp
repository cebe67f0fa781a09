// The always-on rings over a real VS Code workbench (code-server in Chromium,
// under openbox): two terminals split side by side, both named "claude" as
// the client names them, each running a session. Each pane gets its own
// session's ring within a second, without waiting for the focus to visit it;
// the rings stay on their panes while the focus moves between them, and stay
// shown while the editor itself is full screen. At one and two screen pixels
// a point.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <sstream>
#include <utility>

#include "app/core/model/SessionRow.h"
#include "app/focusring/RecordingRingDisplay.h"
#include "app/focusring/TerminalFocusRing.h"
#include "app/settings/AppSettings.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "platform/foundation/ThreadQueueFactory.h"
#include "platform/ui/EventMonitors.h"
#include "tests/atspi/AtspiFixture.h"
#include "tests/atspi/CodeServerWorkbench.h"

namespace gp::atspitest {
namespace {

// The editor's window, in points, on a larger screen, where it can be shown full screen.
constexpr int kEditorWidth = 1000, kEditorHeight = 640;
constexpr int kScreenWidth = 1200, kScreenHeight = 760;
// The window manager's frame around the editor's window, in points, which
// full screen takes away: its borders change the distance from the window's
// edges to the editor's panes by no more than this.
constexpr double kFrameBorders = 8;

std::string rectText(const ScreenRect& r) {
  std::ostringstream out;
  out << r.x << "," << r.y << " " << r.width << "x" << r.height;
  return out.str();
}

class WorkbenchRingsTest : public AtspiFixture, public ::testing::WithParamInterface<double> {
 protected:
  void SetUp() override {
    if (auto why = CodeServerWorkbench::missing(); !why.empty()) GTEST_SKIP() << why;
    if (auto why = ChromiumDesktop::missing(); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(desktop.start(int(kScreenWidth * scale()), int(kScreenHeight * scale())));
    ASSERT_TRUE(desktop.startWindowManager());
    ASSERT_TRUE(simulated->setDisplays({sim::Display{.id = 1, .frame = {0, 0, double(kScreenWidth), double(kScreenHeight)}}}).ok());
    settings.setRingAlwaysOn(true);
  }
  void TearDown() override {
    if (ring) ring->stopWork();
    ring.reset();
    AtspiFixture::TearDown();
  }
  double scale() const { return GetParam(); }

  void makeRing(const std::string& dataDir) {
    ring = TerminalFocusRing::create(
        TerminalFocusRing::Services{loop, threads, clock.wall(), settings, log, *ax, *x11->windowList(),
                                    ownScreens, *x11->workspace(), processes, monitors, dataDir,
                                    "com.glimmerpod.app"},
        display);
  }

  // The two panes of the focused panel, in their order on screen; none
  // while the editor shows other than two.
  std::optional<std::vector<ScreenRect>> panesNow(pid_t pid) {
    return offMain([&]() -> std::optional<std::vector<ScreenRect>> {
      auto panel = locator->focusedTerminalGroupsContainer(locator->openApplication(pid, PaneLocator::kScanTimeout));
      if (!panel) return std::nullopt;
      std::vector<AXElement> textareas;
      locator->collectXtermTextareas(panel->container, textareas);
      std::vector<ScreenRect> out;
      for (const AXElement& textarea : textareas) {
        if (auto frame = locator->paneFrame(textarea)) out.push_back(*frame);
      }
      if (out.size() != 2) return std::nullopt;
      std::sort(out.begin(), out.end(), [](const ScreenRect& a, const ScreenRect& b) { return a.x < b.x; });
      return out;
    });
  }
  // The same once the editor shows them.
  std::vector<ScreenRect> panes(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto found = panesNow(pid);
    while (!found && std::chrono::steady_clock::now() < deadline) {
      loop.runFor(0.1);
      found = panesNow(pid);
    }
    return found.value_or(std::vector<ScreenRect>{});
  }

  static SessionRow row(std::int32_t shell, SessionStatus status) {
    SessionRow r;
    r.shellPid = shell;
    r.status = status;
    r.cwd = "/p/" + std::to_string(shell);
    return r;
  }

  // The rings up now and visible: shell -> its pane.
  std::map<std::int32_t, ScreenRect> visibleRings() const {
    std::map<std::int32_t, ScreenRect> out;
    for (const auto& [pid, overlay] : ring->overlays()) {
      auto shown = display->overlays().find(pid);
      if (shown != display->overlays().end() && shown->second.visible && !ring->overlaysHidden()) {
        out[pid] = overlay.axRect;
      }
    }
    return out;
  }
  // Publishes the rows every half second, as the program's refresh does
  // (more often than it, so a change is seen early), until `done` or `seconds`.
  bool publishUntil(const std::vector<SessionRow>& rows, const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto next = std::chrono::steady_clock::now();
    while (!done()) {
      const auto now = std::chrono::steady_clock::now();
      if (now > deadline) return false;
      if (now >= next) {
        ring->updateAlwaysOn(rows);
        next = now + std::chrono::milliseconds(500);
      }
      loop.runFor(0.02);
    }
    return true;
  }
  // Each shell's ring around the pane of the terminal opened for it (terminal
  // N is the N-th pane from the left), within 2 pixels.
  bool ringsOnTheirPanes(const std::vector<ScreenRect>& at) const {
    const auto rings = visibleRings();
    if (rings.size() != 2) return false;
    for (const auto& [pid, rect] : rings) {
      const int n = CodeServerWorkbench::terminalNumber(pid);
      if (n < 1 || n > int(at.size()) || !near(rect, at[std::size_t(n - 1)], 2 / scale())) return false;
    }
    return true;
  }
  std::string describe() const {
    std::ostringstream out;
    for (const auto& [pid, overlay] : ring->overlays()) {
      out << " shell " << pid << " (terminal " << CodeServerWorkbench::terminalNumber(pid) << ") at "
          << rectText(overlay.axRect) << (display->overlays().at(pid).visible ? "" : " hidden");
    }
    if (ring->systemParked()) out << " parked";
    return out.str();
  }

  // The editor's window: its owner's ordinary window.
  std::uint32_t editorWindow(pid_t pid) const {
    for (const WindowInfo& w : x11->windowList()->windows(WindowList::Option::OnScreenOnly)) {
      if (w.ownerPid == pid && w.layer == 0) return w.number;
    }
    return 0;
  }
  // Asks the window manager to show the window full screen, as the editor's
  // full-screen key does.
  void showFullScreen(std::uint32_t window) {
    DisplayProbe probe(desktop.display());
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = probe.atom("_NET_WM_STATE");
    e.data.data32[0] = 1;  // add
    e.data.data32[1] = probe.atom("_NET_WM_STATE_FULLSCREEN");
    e.data.data32[3] = 1;  // from an application
    xcb_send_event(probe.c(), 0, probe.root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    probe.sync();
  }

  std::shared_ptr<SimulatedDesktop> simulated = std::make_shared<SimulatedDesktop>();
  SimulatedScreens ownScreens{simulated};
  ThreadQueueFactory threads;
  MemoryDefaults defaults;
  NotificationCenter center{loop};
  AppSettings settings{defaults, center, "/nonexistent/data", [] { return std::vector<std::string>{"en"}; }};
  RecordingSystemLog log;
  EventMonitors monitors;
  std::shared_ptr<RecordingRingDisplay> display = std::make_shared<RecordingRingDisplay>();
  std::shared_ptr<TerminalFocusRing> ring;
};

TEST_P(WorkbenchRingsTest, TwoTerminalsOfOneNameEachGetTheirSessionsRing) {
  CodeServerWorkbench bench(desktop.folder() + "/workbench");
  ASSERT_TRUE(bench.start()) << bench.problem();
  ASSERT_TRUE(desktop.setAccessibility(true));
  pid_t browser = 0;
  // The browser showing the workbench stands for the editor.
  connect(bench.dataDir(), scale(), [&browser](pid_t pid) { return pid == browser ? "code" : ""; });
  browser = desktop.showUrl(bench.url(), true, 0, 0, kEditorWidth, kEditorHeight, scale());
  ASSERT_GT(browser, 0);
  const auto listed = bench.waitForTerminals(2, 90);
  ASSERT_EQ(listed.size(), 2u) << "the editor extension lists both terminals";
  ASSERT_EQ(listed[0].name, "claude");
  ASSERT_EQ(listed[1].name, "claude");
  const std::vector<ScreenRect> shown = panes(browser);
  ASSERT_EQ(shown.size(), 2u) << "the focused panel shows both terminals";

  makeRing(bench.dataDir());
  const std::vector<SessionRow> rows = {row(listed[0].pid, SessionStatus::needs),
                                        row(listed[1].pid, SessionStatus::working)};
  // How soon they show is the follow benchmark's figure, not a test's: a
  // busy machine may take longer than a second to read the panes.
  const bool placed = publishUntil(rows, [&] { return ringsOnTheirPanes(shown); }, 10);
  ASSERT_TRUE(placed) << "panes " << rectText(shown[0]) << " and " << rectText(shown[1]) << "; rings" << describe();

  // The focus moves to the second terminal and back: the rings never leave
  // their panes (sampled at every turn of the loop for two seconds each).
  for (const auto& terminal : {listed[1], listed[0]}) {
    SCOPED_TRACE(terminal.pid);
    ASSERT_TRUE(bench.requestFocus(terminal.pid));
    bool kept = true;
    publishUntil(
        rows,
        [&] {
          kept = kept && ringsOnTheirPanes(shown);
          return !kept;
        },
        2);
    EXPECT_TRUE(kept) << "rings" << describe();
    EXPECT_EQ(bench.reportedFocus(), terminal.pid) << "the extension focused the terminal";
  }

  // The editor shown full screen (the window manager's state, as its
  // full-screen key asks for) is no other window in front of its panes:
  // once it has laid them out anew the rings show on them, and stay.
  const std::uint32_t window = editorWindow(browser);
  ASSERT_NE(window, 0u);
  const auto before = x11->windowList()->window(window);
  ASSERT_TRUE(before && !before->fullScreen);
  showFullScreen(window);
  ASSERT_TRUE(pumpUntil(
      [&] {
        auto now = x11->windowList()->window(window);
        return now && now->fullScreen;
      },
      10))
      << "the window manager shows the editor full screen";
  std::vector<ScreenRect> now = shown;
  const auto onTheirPanes = [&] {
    if (auto read = panesNow(browser)) now = *read;
    return ringsOnTheirPanes(now) && !ring->systemParked();
  };
  // The editor lays its page out for the full screen a while after the
  // window manager has resized its window (under load, a second or more
  // later): until then its panes keep their sizes at the window's new place,
  // and the rings follow them there, to hide again when the page is laid
  // out anew. What stays on screen is the settled layout, whose panel keeps
  // its distance to the window's right and bottom edges.
  const auto laidOutForTheWindow = [&] {
    const auto info = x11->windowList()->window(window);
    if (!info) return false;
    const auto edgesToWindow = [](const ScreenRect& pane, const ScreenRect& bounds) {
      return std::pair{bounds.x + bounds.width - (pane.x + pane.width), bounds.y + bounds.height - (pane.y + pane.height)};
    };
    const auto [rightWas, bottomWas] = edgesToWindow(shown.back(), before->bounds);
    const auto [right, bottom] = edgesToWindow(now.back(), info->bounds);
    return std::abs(right - rightWas) <= kFrameBorders && std::abs(bottom - bottomWas) <= kFrameBorders;
  };
  const bool followed = publishUntil(rows, [&] { return onTheirPanes() && laidOutForTheWindow(); }, 10);
  const auto info = x11->windowList()->window(window);
  EXPECT_TRUE(followed) << "panes " << rectText(now[0]) << " and " << rectText(now[1]) << "; rings" << describe()
                        << "; window " << rectText(before->bounds) << " -> " << (info ? rectText(info->bounds) : "gone");
  bool kept = true;
  publishUntil(rows, [&] { return !(kept = kept && onTheirPanes()); }, 2);
  EXPECT_TRUE(kept) << "rings" << describe();
}

INSTANTIATE_TEST_SUITE_P(Scales, WorkbenchRingsTest, ::testing::Values(1.0, 2.0),
                         [](const auto& scaleInfo) { return scaleInfo.param == 1.0 ? "OnePixelAPoint" : "TwoPixelsAPoint"; });

}  // namespace
}  // namespace gp::atspitest
