#pragma once
// Attention with its jumps over a simulated desktop loaded from a scene, on
// the manual scheduler: sessions published by hand, the editor-window cache
// and the desktop app's window elements filled by the core's own scanners,
// the jump ring's calls recorded as lines (the toasts' and ring flashes' too),
// and a home folder with the data folder and the editors' extension folders.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/attention/Attention.h"
#include "app/attention/EditorChannel.h"
#include "app/attention/JumpFloor.h"
#include "app/attention/JumpRing.h"
#include "app/core/Acknowledgements.h"
#include "app/core/CheckingMarks.h"
#include "app/core/desktop/DesktopAppWatcher.h"
#include "app/core/desktop/EditorWindowCache.h"
#include "app/core/desktop/EditorWindowScanner.h"
#include "app/settings/AppSettings.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Lock.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MapEnvironment.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "platform/simulated/SceneLoader.h"
#include "platform/simulated/SimulatedServices.h"
#include "tests/attention/AttentionFakes.h"
#include "tests/core/CoreFakes.h"
#include "tests/support/standins/HeadlessFocusRing.h"
#include "tests/support/standins/HeadlessShell.h"
#include "tests/support/TempDir.h"

namespace gp::test {

inline std::string attentionScene(const std::string& name) {
  return std::string(GP_FIXTURES_DIR) + "/attention/scenes/" + name;
}

// Every call as one line, in order.
class RecordingJumpRing final : public JumpRing {
 public:
  void armJump(std::int32_t target) override { calls.push_back("arm " + std::to_string(target)); }
  void highlight(const TerminalFocusRing::PaneRing& r, bool strictToken, bool fromJump) override {
    calls.push_back("pane pid=" + std::to_string(r.editorPid) + " shell=" + std::to_string(r.shellPid) + " " +
                    std::string(statusWord(r.status)) + " " + r.editorDesktopId + " strict=" + flag(strictToken) +
                    " fromJump=" + flag(fromJump) + " caption=" + flag(r.captionEligible) + " " + r.caption.project + "/" +
                    r.caption.task);
    rowIds.push_back(r.rowId);
  }
  void highlightWindow(const TerminalFocusRing::WindowRing& r) override {
    calls.push_back("window pid=" + std::to_string(r.appPid) + " " + r.desktopId + " " +
                    std::string(statusWord(r.status)) + " pad=" + std::to_string(static_cast<int>(r.pad)) +
                    " wid=" + (r.windowId ? std::to_string(*r.windowId) : "-") + " caption=" +
                    flag(r.captionEligible) + " " + r.caption.project + "/" + r.caption.task);
    rowIds.push_back(r.rowId);
  }
  static std::string flag(bool b) { return b ? "1" : "0"; }
  std::vector<std::string> calls;
  std::vector<std::string> rowIds;  // of every ring armed, in order
};

class JumpFixture : public ::testing::Test {
 public:  // the tables' lambdas reach in
  static constexpr const char* kOwnDesktopId = "com.glimmerpod.app";

  // A new desktop from the scene and a new floor over it.
  void loadScene(const std::string& name = "desk.json") {
    auto loaded = sim::loadDesktop(attentionScene(name), &sched.mediaClock());
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    desktop = std::move(*loaded);
    services = makeSimulatedServices(desktop, sched);
    ASSERT_TRUE(files::makeDirs(dataDir, 0700).ok());
    watcher = std::make_unique<DesktopAppWatcher>(
        DesktopAppWatcher::Services{*services.workspace, *services.accessibility, *services.windowList,
                                    sched.wallClock(), axLock},
        dataDir);
    scanner = std::make_unique<EditorWindowScanner>(*services.windowList, *services.workspace,
                                                    *services.accessibility, sched.wallClock());
    buildFloor();
  }

  // The scene, scanned, with two waiting sessions on terminals pts1 and pts2
  // (a, b) ready to publish; the transitions make no automatic jump (that
  // one is tested with them).
  void loadWithTwoWaiting() {
    loadScene();
    scanWindows();
    settings.setAutoJumpNextNeeds(false);
    a = terminalRow(4101, "pts1", "alpha", SessionStatus::needs);
    b = terminalRow(4102, "pts2", "beta", SessionStatus::needs);
  }

  void buildFloor() {
    attention.reset();
    floor.reset();
    auto recording = std::make_shared<RecordingJumpRing>();
    ring = recording.get();
    const JumpServices jumpServices{sched,
                                    sched,
                                    sched.wallClock(),
                                    log,
                                    env,
                                    settings,
                                    *services.workspace,
                                    *services.accessibility,
                                    *services.windowList,
                                    *services.spaces,
                                    *services.scriptRunner,
                                    *services.idleTime,
                                    home.path(),
                                    kOwnDesktopId,
                                    terminalShownIn};
    const AttentionLinks links{sessions,     requests, dataDir, acks,    checking, shell,
                               headlessRing, *cache,   *watcher, *jumpQueue};
    floor = std::make_shared<JumpFloor>(jumpServices, links, recording);
    attention = std::make_unique<Attention>(
        Attention::Parts{links, settings, *services.workspace, toasts, ringFlashes, floor->jumper(), floor});
  }

  // What a refresh's scan learns: the editors' windows and the desktop app's.
  void scanWindows() {
    auto scanned = scanner->scan();
    cache->update(scanned.seen, scanned.live);
    sched.advance(DesktopAppWatcher::kProbeInterval + 0.5);
    watcher->desktopStatus();
  }

  // The rows of a publish, and the floor's publish steps over them.
  void publish(std::vector<SessionRow> rows) {
    sessions.rows_ = std::move(rows);
    attention->published(sessions.rows_);
  }

  // A restart: the titles come back from the defaults, the elements not yet.
  void restartCache() {
    cache = std::make_unique<EditorWindowCache>(defaults);
    buildFloor();
  }

  void installExtension(EditorApp editor) {
    ASSERT_TRUE(files::makeDirs(files::joinPath(extDir(editor, home.path()), "glimmerpod.focus-1.2.0")).ok());
  }
  void reportFocused(const std::string& token) { ASSERT_TRUE(files::writeAtomic(dataFile("active-terminal"), token).ok()); }

  std::string dataFile(const std::string& name) const { return files::joinPath(dataDir, name); }
  std::optional<std::string> readData(const std::string& name) const {
    auto text = files::readFile(dataFile(name), 1 << 16);
    if (!text) return std::nullopt;
    return *text;
  }
  std::string cwd(const std::string& folder) const { return files::joinPath(home.path(), folder); }

  SessionRow editorRow(std::int32_t shell, const std::string& folder, SessionStatus status,
                       EditorApp editor = EditorApp::vscode) const {
    SessionRow r;
    r.cwd = cwd(folder);
    r.folder = lastPathComponent(r.cwd);
    r.title = "claude";
    r.taskTitle = "task " + r.folder;
    r.shellPid = shell;
    r.tty = "pts" + std::to_string(shell % 100);
    r.status = status;
    r.editor = editor;
    return r;
  }
  SessionRow terminalRow(std::int32_t shell, const std::string& tty, const std::string& folder,
                         SessionStatus status, TerminalApp app = TerminalApp::terminal) const {
    SessionRow r = editorRow(shell, folder, status);
    r.tty = tty;
    r.terminalApp = app;
    return r;
  }
  SessionRow desktopRow(std::uint32_t wid, SessionStatus status) const {
    SessionRow r;
    r.cwd = "Claude App";
    r.folder = "Claude App";
    r.title = "Trip plans";
    r.taskTitle = "Trip plans";
    r.shellPid = 500;
    r.status = status;
    r.isDesktop = true;
    r.desktopWid = wid;
    return r;
  }

  // The front ordinary window, on the Space shown or not.
  // The device each script run since the last call selects by ("pts1").
  std::vector<std::string> scriptDevicesSince() {
    std::vector<std::string> out;
    auto scripts = desktop->scripts();
    for (std::size_t i = scriptsSeen_; i < scripts.size(); ++i) {
      auto at = scripts[i].find("/dev/");
      out.push_back(scripts[i].substr(at + 5, scripts[i].find('"', at) - at - 5));
    }
    scriptsSeen_ = scripts.size();
    return out;
  }

  std::optional<std::uint32_t> frontWindow() const {
    for (const WindowInfo& w : desktop->windowList(WindowList::Option::All)) {
      if (w.layer == 0) return w.number;
    }
    return std::nullopt;
  }
  std::optional<pid_t> frontApp() const { return desktop->frontmost(); }
  EditorChannel& channel() { return floor->jumps().channel(); }

  ManualScheduler sched;
  TempDir home;
  std::string dataDir = home.file(".claude/glimmerpod");
  MemoryDefaults defaults;
  NotificationCenter center{sched};
  AppSettings settings{defaults, center, dataDir, [] { return std::vector<std::string>{"en"}; }};
  RecordingSystemLog log;
  MapEnvironment env;
  std::shared_ptr<SimulatedDesktop> desktop;
  DesktopServices services;
  Lock axLock;
  std::unique_ptr<DesktopAppWatcher> watcher;
  std::unique_ptr<EditorWindowScanner> scanner;
  std::unique_ptr<EditorWindowCache> cache = std::make_unique<EditorWindowCache>(defaults);
  FakeSessions sessions;
  CountingRequests requests;
  Acknowledgements acks;
  CheckingMarks checking;
  HeadlessShell shell{sessions, [] {}};
  HeadlessFocusRing headlessRing{settings, sched.makeSerial(kRingQueueLabel)};
  std::shared_ptr<SerialQueue> jumpQueue = sched.makeSerial("glimmerpod.jump");
  RecordingJumpRing* ring = nullptr;
  std::shared_ptr<RecordingToasts> toasts = std::make_shared<RecordingToasts>();
  std::shared_ptr<RecordingRingFlashes> ringFlashes = std::make_shared<RecordingRingFlashes>();
  std::shared_ptr<JumpFloor> floor;
  std::unique_ptr<Attention> attention;
  SessionRow a, b;  // after loadWithTwoWaiting()
  // Which terminal a window shows, for the floors built after it is set.
  std::function<bool(const std::string& terminal, std::uint32_t window)> terminalShownIn;
  std::size_t scriptsSeen_ = 0;
};

}  // namespace gp::test
