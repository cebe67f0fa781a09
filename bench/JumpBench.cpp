// A jump from the click on a session row to the raised window, on the
// simulated desktop: three editors with 20 windows each (the editor-window
// cache holds all 60 titles), the desktop app with 10 windows, Terminal,
// 60 published sessions, the editor extension installed. The click goes
// through the shell's actions as the session list sends it; the work the
// jump queues (the accessibility raise on the jump queue, the script on its
// queue, the ring's arming) runs on the manual scheduler within the
// measured time. The editor's focus request, 0.15 s later, is not counted.
//
//   ClickToRaise/editor: the project's window matched among the 20 VS Code
//     windows, raised through its cached element, the ring armed.
//   ClickToRaise/terminal: the Terminal script built, run and answered,
//     the window ringed.
//   ClickToRaise/desktop: the desktop app's minimised windows restored, its
//     window raised through its cached element.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "app/attention/JumpFloor.h"
#include "app/attention/JumpRing.h"
#include "app/attention/JumpShellActions.h"
#include "app/core/Acknowledgements.h"
#include "app/core/CheckingMarks.h"
#include "app/core/desktop/DesktopAppWatcher.h"
#include "app/core/desktop/EditorWindowCache.h"
#include "app/core/desktop/EditorWindowScanner.h"
#include "app/settings/AppSettings.h"
#include "bench/ShellBenchSupport.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Lock.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MapEnvironment.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "platform/simulated/SimulatedServices.h"
#include "tests/core/CoreFakes.h"
#include "tests/support/standins/HeadlessFocusRing.h"
#include "tests/support/standins/HeadlessShell.h"

namespace {

using namespace gp;

constexpr int kWindowsPerEditor = 20;

class Ring final : public JumpRing {
 public:
  void armJump(std::int32_t) override {}
  void highlight(const TerminalFocusRing::PaneRing&, bool, bool) override {}
  void highlightWindow(const TerminalFocusRing::WindowRing&) override {}
};

sim::Application editorApp(pid_t pid, const char* desktopId, const char* name, std::uint32_t firstWid) {
  sim::Application app;
  app.pid = pid;
  app.desktopId = desktopId;
  app.name = name;
  for (int i = 0; i < kWindowsPerEditor; ++i) {
    sim::Window w;
    w.number = firstWid + static_cast<std::uint32_t>(i);
    w.title = "main.ts — project" + std::to_string(i) + " — " + name;
    app.windows.push_back(std::move(w));
  }
  return app;
}

struct Desk {
  ManualScheduler sched;
  std::string home;
  std::string dataDir;
  MemoryDefaults defaults;
  NotificationCenter center{sched};
  std::unique_ptr<AppSettings> settings;
  RecordingSystemLog log;
  MapEnvironment env;
  std::shared_ptr<SimulatedDesktop> desktop = std::make_shared<SimulatedDesktop>(&sched.mediaClock());
  DesktopServices services;
  Lock axLock;
  std::unique_ptr<DesktopAppWatcher> watcher;
  EditorWindowCache cache{defaults};
  test::FakeSessions sessions;
  test::CountingRequests requests;
  Acknowledgements acks;
  CheckingMarks checking;
  std::unique_ptr<HeadlessShell> shell;
  std::unique_ptr<HeadlessFocusRing> headlessRing;
  std::shared_ptr<SerialQueue> jumpQueue = sched.makeSerial("glimmerpod.jump");
  std::shared_ptr<Ring> ring = std::make_shared<Ring>();
  std::unique_ptr<JumpFloor> floor;
  bench::NoActions basic;
  JumpShellActions actions{basic};

  Desk() {
    std::string pattern = "/tmp/gp-bench-jump-XXXXXX";
    home = ::mkdtemp(pattern.data()) ? pattern : "/tmp/gp-bench-jump";
    dataDir = home + "/.claude/glimmerpod";
    (void)files::makeDirs(dataDir);
    (void)files::makeDirs(home + "/.vscode/extensions/glimmerpod.focus-1.0.0");
    settings = std::make_unique<AppSettings>(defaults, center, dataDir, [] { return std::vector<std::string>{"en"}; });

    (void)desktop->addApplication(editorApp(710, "code", "Visual Studio Code", 100));
    (void)desktop->addApplication(editorApp(730, "cursor", "Cursor", 200));
    (void)desktop->addApplication(editorApp(740, "windsurf", "Windsurf", 300));
    sim::Application claude;
    claude.pid = 500;
    claude.desktopId = "claude-desktop";
    claude.lazyTree = true;
    for (int i = 0; i < 10; ++i) {
      sim::Window w;
      w.number = 40 + static_cast<std::uint32_t>(i);
      w.title = "Conversation " + std::to_string(i);
      w.minimized = i == 9;
      claude.windows.push_back(std::move(w));
    }
    (void)desktop->addApplication(std::move(claude));
    sim::Application terminal;
    terminal.pid = 700;
    terminal.desktopId = "terminal";
    terminal.windows.push_back(sim::Window{.number = 90, .title = "zsh"});
    (void)desktop->addApplication(std::move(terminal));
    desktop->addScriptRule({.contains = "tell application \"Terminal\"", .activate = "terminal"});
    services = makeSimulatedServices(desktop, sched);

    watcher = std::make_unique<DesktopAppWatcher>(
        DesktopAppWatcher::Services{*services.workspace, *services.accessibility, *services.windowList,
                                    sched.wallClock(), axLock},
        dataDir);
    EditorWindowScanner scanner(*services.windowList, *services.workspace, *services.accessibility,
                                sched.wallClock());
    auto scanned = scanner.scan();
    cache.update(scanned.seen, scanned.live);
    sched.advance(DesktopAppWatcher::kProbeInterval + 1);
    watcher->desktopStatus();

    for (int i = 0; i < 60; ++i) {
      SessionRow r;
      r.cwd = home + "/project" + std::to_string(i % kWindowsPerEditor) + "/src";
      r.folder = "src";
      r.shellPid = 5000 + i;
      r.tty = "ttys" + std::to_string(i);
      r.status = SessionStatus::needs;
      sessions.rows_.push_back(r);
    }

    shell = std::make_unique<HeadlessShell>(sessions, [] {});
    headlessRing = std::make_unique<HeadlessFocusRing>(*settings, sched.makeSerial("glimmerpod.focusring"));
    const JumpServices jumpServices{sched,  sched, sched.wallClock(), log, env, *settings, *services.workspace,
                                    *services.accessibility, *services.windowList, *services.spaces,
                                    *services.scriptRunner, *services.idleTime, home, "com.glimmerpod.app"};
    const AttentionLinks links{sessions, requests, dataDir, acks, checking, *shell, *headlessRing, cache,
                               *watcher, *jumpQueue};
    floor = std::make_unique<JumpFloor>(jumpServices, links, ring);
    actions.attach(floor->jumpsHandle());
  }
  ~Desk() { (void)files::removeTree(home); }

  SessionRow row(const std::string& kind) const {
    SessionRow r = sessions.rows_[37];  // project17, in VS Code's 18th window
    if (kind == "terminal") {  // a session of its own, not published
      r.terminalApp = TerminalApp::terminal;
      r.tty = "ttys99";
      r.shellPid = 9099;
    }
    if (kind == "desktop") {
      r.isDesktop = true;
      r.desktopWid = 45;
      r.cwd = "Claude App";
    }
    return r;
  }
  std::uint32_t frontWindow() const { return desktop->windowOrder().front(); }
};

Desk& desk() {
  static Desk d;
  return d;
}

void ClickToRaise(benchmark::State& state, const std::string& kind, std::uint32_t expected) {
  Desk& d = desk();
  const SessionRow row = d.row(kind);
  std::int64_t missed = 0;
  for (auto _ : state) {
    d.actions.focus(row);
    d.sched.runUntilIdle();
    state.PauseTiming();
    missed += d.frontWindow() != expected;
    // The focus request's delay and its checks, and another window in front.
    d.sched.advance(3);
    (void)d.desktop->raiseWindow(expected == 90 ? 100 : 90);
    state.ResumeTiming();
  }
  if (missed) state.SkipWithError(("the window did not come forward " + std::to_string(missed) + " times").c_str());
}
BENCHMARK_CAPTURE(ClickToRaise, editor, std::string("editor"), 117u)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ClickToRaise, terminal, std::string("terminal"), 90u)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ClickToRaise, desktop, std::string("desktop"), 45u)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
