/*
 * AppHarness owns the simulated world and, in build(), hands it to a new controller together with
 * factories for the shell, the focus ring and attention. Most recorders add a line to the shared
 * list and then pass the call on to the object they wrap, so behaviour and record come from the
 * same call. Frequent calls such as ticks are counted or left out of the list instead. Tests set
 * the harness's options before build(), then start the controller and advance the manual loop. The
 * recorders keep references into the harness, so it has to outlive them.
 */
#pragma once
// An AppController over the manual scheduler, a simulated desktop, fake file
// events, fake directory watchers and a fake process table, with the start-up
// calls of every collaborator landing in one list (`calls`). The controller's
// own headless stand-ins do the work behind the wrappers; what a publish did
// is read from their state, not from the calls.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/core/AppController.h"
#include "app/core/ScanWork.h"
#include "app/settings/AppSettings.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MapEnvironment.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "platform/simulated/SceneLoader.h"
#include "platform/simulated/SimulatedServices.h"
#include "platform/system/FakeDirectoryWatcher.h"
#include "platform/system/FakeFileEvents.h"
#include "platform/system/FakeProcessTable.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/support/standins/HeadlessAttention.h"
#include "tests/support/standins/HeadlessFocusRing.h"
#include "tests/support/standins/HeadlessShell.h"
#include "tests/support/StatusWords.h"

namespace gp::test {

using Calls = std::vector<std::string>;

// A terminal in front, an editor behind it, one display with two Spaces.
inline const char* kAppScene = R"({
  "displays": [{"id": 1, "frame": [0, 0, 1440, 900], "spaces": [{"id": 1}, {"id": 2}]}],
  "applications": [
    {"pid": 700, "desktopId": "terminal", "name": "Terminal",
     "windows": [{"number": 90, "title": "zsh"}]},
    {"pid": 710, "desktopId": "code", "name": "Code",
     "windows": [{"number": 91, "title": "main.c — proj — Visual Studio Code"}]}
  ],
  "frontmost": 700
})";

// The main loop with its timer and source registrations recorded.
class RecordingLoop final : public MainLoop {
 public:
  RecordingLoop(ManualScheduler& s, Calls& calls) : s_(s), calls_(calls) {}
  void async(std::function<void()> fn) override { s_.async(std::move(fn)); }
  void after(double seconds, std::function<void()> fn) override { s_.after(seconds, std::move(fn)); }
  // The line is written before the timer exists and shows its interval, whether it repeats and its
  // loop mode, for example "timer 2.5 repeating " followed by the mode's name. Later changes to
  // the timer through setNextFire or setTolerance leave no line.
  LoopHandle addTimer(double interval, bool repeats, std::function<void()> fn, LoopMode modes) override {
    calls_.push_back("timer " + fmtSeconds(interval) + (repeats ? " repeating " : " once ") +
                     std::string(loopModeName(modes)));
    return s_.addTimer(interval, repeats, std::move(fn), modes);
  }
  void setNextFire(const LoopHandle& timer, std::optional<double> seconds) override {
    s_.setNextFire(timer, seconds);
  }
  void setTolerance(const LoopHandle& timer, double seconds) override { s_.setTolerance(timer, seconds); }
  LoopHandle addFdSource(int fd, std::function<void()> fn, LoopMode modes) override {
    calls_.push_back("fd source");
    return s_.addFdSource(fd, std::move(fn), modes);
  }
  void runNested(LoopMode mode, std::function<bool()> until) override { s_.runNested(mode, std::move(until)); }
  void stopNested(LoopMode mode) override { s_.stopNested(mode); }
  void runFor(double seconds) override { s_.runFor(seconds); }
  LoopMode currentMode() const override { return s_.currentMode(); }
  bool isMainThread() const override { return s_.isMainThread(); }

  // std::to_string prints six decimals, so 2.5 arrives as "2.500000" and loses its trailing zeros.
  // For 10 the stripping stops at the point, which keeps the zero of the ten, and the next step
  // removes the point.
  static std::string fmtSeconds(double s) {
    std::string t = std::to_string(s);
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
    return t;
  }

 private:
  ManualScheduler& s_;
  Calls& calls_;
};

class RecordingFileEvents final : public FakeFileEvents {
 public:
  explicit RecordingFileEvents(Calls& calls) : calls_(calls) {}
  WatchReport watch(const std::vector<std::string>& dirs, Handler handler) override {
    std::string line = "stream";
    // Only the last part of each path is kept, because the folders lie under a temporary home
    // whose name differs between runs. A path without a slash stays whole, since npos + 1 wraps to
    // 0.
    for (const auto& d : dirs) line += " " + d.substr(d.rfind('/') + 1);
    calls_.push_back(line);
    return FakeFileEvents::watch(dirs, std::move(handler));
  }

 private:
  Calls& calls_;
};

class RecordingWorkspace final : public Workspace {
 public:
  RecordingWorkspace(std::shared_ptr<Workspace> inner, Calls& calls) : inner_(std::move(inner)), calls_(calls) {}
  std::vector<RunningApplication> runningApplications() const override { return inner_->runningApplications(); }
  std::optional<RunningApplication> application(pid_t pid) const override { return inner_->application(pid); }
  std::optional<RunningApplication> frontmostApplication() const override { return inner_->frontmostApplication(); }
  Expected<void> activate(pid_t pid, std::uint32_t options) override { return inner_->activate(pid, options); }
  // Unlike the other calls of this class, this one ends here: the link is recorded and the wrapped
  // workspace never hears of it.
  Expected<void> openURL(const std::string& url) override {
    calls_.push_back("openURL " + url);
    return {};
  }
  Expected<void> open(const std::string& t, const std::string& b) override { return inner_->open(t, b); }
  Subscription observe(WorkspaceNotification::Kind kind, Observer fn) override {
    calls_.push_back(kind == WorkspaceNotification::Kind::DidActivateApplication ? "observe activation"
                     : kind == WorkspaceNotification::Kind::ActiveSpaceDidChange ? "observe space"
                                                                                 : "observe other");
    return inner_->observe(kind, std::move(fn));
  }

 private:
  std::shared_ptr<Workspace> inner_;
  Calls& calls_;
};

class RecordingHotKeys final : public HotKeys {
 public:
  RecordingHotKeys(std::shared_ptr<HotKeys> inner, Calls& calls) : inner_(std::move(inner)), calls_(calls) {}
  Expected<HotKeyId> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                    std::function<void()> onPress) override {
    // The line comes before the registration, so an attempt that the inner service refuses is
    // listed too. The modifiers are not part of it.
    calls_.push_back("hot key " + std::to_string(keyCode));
    return inner_->registerHotKey(keyCode, modifiers, std::move(onPress));
  }
  void unregisterHotKey(HotKeyId id) override { inner_->unregisterHotKey(id); }

 private:
  std::shared_ptr<HotKeys> inner_;
  Calls& calls_;
};

class RecordingShell final : public ShellServices {
 public:
  // The callback given to the inner shell holds links.requests by reference, so that object must
  // live as long as this shell.
  RecordingShell(Calls& calls, const ShellLinks& links)
      : calls_(calls), inner(links.sessions, [&r = links.requests] { r.windowWillShow(); }) {}
  // The note goes in first, so whatever the inner call causes to be recorded appears after it in
  // the list.
  void install() override { note("shell.install"); inner.install(); }
  void togglePopover() override { note("shell.togglePopover"); inner.togglePopover(); }
  void showMainWindow(MainTab tab) override {
    note("shell.showMainWindow " + std::to_string(static_cast<int>(tab)));
    inner.showMainWindow(tab);
  }
  bool isPopoverShown() const override { return inner.isPopoverShown(); }
  bool isMainWindowShown() const override { return inner.isMainWindowShown(); }
  bool isMainWindowParked() const override { return inner.isMainWindowParked(); }
  MainTab mainWindowTab() const override { return inner.mainWindowTab(); }
  void focusSession(std::int32_t shellPid) override {
    note("shell.focusSession " + std::to_string(shellPid));
    inner.focusSession(shellPid);
  }
  void rebuildUIWholesale() override { note("shell.rebuildUIWholesale"); inner.rebuildUIWholesale(); }
  void sampleMenuBands() override { note("shell.sampleMenuBands"); inner.sampleMenuBands(); }
  void published(const std::vector<SessionRow>& rows) override { inner.published(rows); }
  // Ticks are counted instead of listed, which keeps the call list from growing as virtual time
  // passes.
  void tick() override { ++ticks; inner.tick(); }
  // The answer comes from the field and not from the inner shell, so a test can switch it at will.
  bool pulseIsSeen() const override { return pulseSeen; }
  // One entry is added per render, even for empty rows, so the size of renders is the number of
  // renders and its last entry is the newest list.
  void renderRows(const std::vector<SessionRow>& rows, const std::optional<UsageSnapshot>& usage) override {
    std::vector<SessionStatus> statuses;
    for (const SessionRow& r : rows) statuses.push_back(r.status);
    renders.push_back(std::move(statuses));
    inner.renderRows(rows, usage);
  }
  void note(std::string s) { calls_.push_back(std::move(s)); }

  Calls& calls_;
  HeadlessShell inner;
  int ticks = 0;
  bool pulseSeen = true;
  std::vector<std::vector<SessionStatus>> renders;  // the statuses the lists showed, per render
};

class RecordingRing final : public FocusRingService {
 public:
  RecordingRing(Calls& calls, const AppSettings& settings, std::shared_ptr<SerialQueue> queue)
      : calls_(calls), inner(settings, std::move(queue)) {}
  void prewarm() override { calls_.push_back("ring.prewarm"); inner.prewarm(); }
  void published(const std::vector<SessionRow>& rows) override { inner.published(rows); }
  Calls& calls_;
  HeadlessFocusRing inner;
};

// Attention's entry points recorded, over the attention a test wires in
// (the core's headless stand-in unless told otherwise).
class RecordingAttention final : public AttentionServices {
 public:
  RecordingAttention(Calls& calls, std::unique_ptr<AttentionServices> inner)
      : calls_(calls), inner(std::move(inner)) {}
  void noteLaunchFocusToken(const std::string& token) override {
    note("noteLaunchFocusToken " + token);
    inner->noteLaunchFocusToken(token);
  }
  void noteLaunchFlashToken(const std::string& token) override {
    note("noteLaunchFlashToken " + token);
    inner->noteLaunchFlashToken(token);
  }
  void published(const std::vector<SessionRow>& rows) override { inner->published(rows); }
  void trackHome() override { note("trackHome"); inner->trackHome(); }
  // Counted like the shell's ticks, so a test that looks for flash checks has to read flashChecks
  // and not the call list.
  void checkFocusFlash() override { ++flashChecks; inner->checkFocusFlash(); }
  void jumpToNextAttention() override { note("jumpToNextAttention"); inner->jumpToNextAttention(); }
  // The prefix is added here, giving lines such as "attention.trackHome", whereas the shell's
  // callers of note() spell out their own.
  void note(const std::string& s) { calls_.push_back("attention." + s); }

  Calls& calls_;
  std::unique_ptr<AttentionServices> inner;
  int flashChecks = 0;
};

// Recording and reading back are separate: record() appends to recorded, while all() returns
// whatever the test placed in entries.
class RecordingHistory final : public ProjectHistoryStore {
 public:
  explicit RecordingHistory(Calls& calls) : calls_(calls) {}
  void record(const std::vector<std::string>& cwds) override {
    calls_.push_back("history.record");
    recorded.push_back(cwds);
  }
  std::vector<ProjectHistoryEntry> all() override { return entries; }
  Calls& calls_;
  std::vector<std::vector<std::string>> recorded;
  std::vector<ProjectHistoryEntry> entries;
};

class RecordingAlerts final : public AlertPresenter {
 public:
  explicit RecordingAlerts(Calls& calls) : calls_(calls) {}
  int runModal(const AlertContent& alert) override {
    calls_.push_back("alert " + alert.message);
    // This runs before answer is read, so the callback can also decide which button the alert
    // reports.
    if (whileShown) whileShown();
    return answer;
  }
  Calls& calls_;
  int answer = 1;  // "Later"
  std::function<void()> whileShown;  // what the user does while the alert is up
};

// Launches nothing; counts what the usage probe asked for.
class CountingLauncher final : public ProbeLauncher {
 public:
  // The returned process ids are made up, starting at 90001, and no process stands behind them.
  // One exit handler is held at a time, so a second launch before finish() replaces the first
  // one's handler.
  Expected<pid_t> launch(const std::vector<std::string>&, ExitHandler onExit) override {
    ++launches;
    pending = std::move(onExit);
    return static_cast<pid_t>(90000 + launches);
  }
  // Nothing ends by itself here; an exit is reported only when a test calls finish().
  void poll() override {}
  void signalGroup(pid_t, int) override {}
  void finish(int code) {
    // The handler is taken out of pending before it runs, so a launch made from inside it can
    // store its own handler without touching the one being executed. Before any launch there is no
    // handler and the call does nothing.
    if (auto fn = std::move(pending)) fn(code);
  }
  int launches = 0;
  ProbeLauncher::ExitHandler pending;
};

class AppHarness {
 public:
  // The desktop is built on the loop's media clock, so advancing the loop moves its time as well.
  // Two of its services are then replaced by recorders, each holding the original it replaces. The
  // appearance callback captures this, so a harness must stay where it was constructed.
  AppHarness() {
    paths = DiscoveryPaths::underHome(home.path());
    auto scene = sim::parseScene(kAppScene);
    EXPECT_TRUE(scene.ok());
    desktop = std::move(*sim::buildDesktop(*scene, &loop.mediaClock()));
    desktopServices = makeSimulatedServices(desktop, loop);
    desktopServices.workspace = std::make_shared<RecordingWorkspace>(desktopServices.workspace, calls);
    desktopServices.hotKeys = std::make_shared<RecordingHotKeys>(desktopServices.hotKeys, calls);
    settings.setAppearanceApplier([this](AppSettings::Appearance) { calls.push_back("appearance"); });
  }

  // What the controller's scans call to give memory back (none: nothing).
  std::function<void()> giveBackFreeMemory;

  // Whether build() asks for the main window at launch (headless it is not).
  bool openMainWindowAtLaunch = true;

  // Builds the controller; the sessions folder exists unless told otherwise.
  void build(bool sessionsDirExists = true) {
    // Passing false creates no folder but removes none either, so it only means "missing" if the
    // test has not made the folder itself.
    if (sessionsDirExists) {
      EXPECT_TRUE(files::makeDirs(paths.sessionsDir).ok());
    }
    // The fake stream is told the same as the disk, so both agree on whether the folder is there.
    fileEvents.setMissing(paths.sessionsDir, !sessionsDirExists);
    // The controller gets the recording loop as its main loop, while the clocks come straight from
    // the loop underneath. Both share one virtual time, but only timers and sources added through
    // the recorder are listed.
    AppServices services{recordingLoop, loop.wallClock(), loop.mediaClock(), loop, defaults, center,
                         processes, &fileEvents, watcherFactory(), desktopServices, env, log, home.path()};
    // This is copied now, so a test has to set giveBackFreeMemory before build(); a later change
    // does not reach this controller.
    services.giveBackFreeMemory = giveBackFreeMemory;
    AppController::Wiring wiring;
    wiring.shell = [this](const ShellLinks& links) {
      auto s = std::make_unique<RecordingShell>(calls, links);
      // Ownership leaves with the return, so the plain pointer is saved first. It is valid only as
      // long as the controller keeps the shell, and the same holds for ring and attention below.
      shell = s.get();
      return s;
    };
    wiring.focusRing = [this](const FocusRingLinks&) {
      auto r = std::make_unique<RecordingRing>(calls, settings, loop.makeSerial(kRingQueueLabel));
      ring = r.get();
      return r;
    };
    wiring.attention = [this](const AttentionLinks& links) {
      // attentionInner is looked up when the controller calls this factory, so a test has to
      // assign it before build().
      auto a = std::make_unique<RecordingAttention>(
          calls, attentionInner ? attentionInner(links) : std::make_unique<HeadlessAttention>());
      attention = a.get();
      return a;
    };
    wiring.history = history;
    wiring.alerts = alerts;
    wiring.probeLauncher = launcher;
    // Both paths lie in the temporary home, so a claude program installed on the machine is not
    // picked up. A test that wants a probe to start has to write these two files first and make
    // the program executable.
    wiring.probe.claudeCandidates = {home.file("bin/claude")};
    wiring.probe.script = home.file("usage.py");
    wiring.openMainWindowAtLaunch = openMainWindowAtLaunch;
    // The controller exists after this but has not been started; tests call
    // applicationDidFinishLaunching() themselves.
    app = AppController::create(services, settings, std::move(wiring));
  }

  DirectoryWatcherFactory watcherFactory() {
    return [this](const std::string& path, DirectoryWatcher::Handler handler)
               -> Expected<std::unique_ptr<DirectoryWatcher>> {
      calls.push_back("directory watcher " + path.substr(path.rfind('/') + 1));
      // Whether the folder exists is read from the real disk at the moment the watcher is made, so
      // folders have to be created before the controller asks for them.
      auto w = std::make_unique<FakeDirectoryWatcher>(path, std::move(handler), files::exists(path));
      // Watchers are listed in the order of their creation and are not taken out when the
      // controller drops one, so an entry may be used only while its watcher lives.
      watchers.push_back(w.get());
      return std::unique_ptr<DirectoryWatcher>(std::move(w));
    };
  }

  // A claude session on terminal pts<n> in `folder` (under the home folder),
  // with its hook's state file saying `status`.
  std::string addSession(pid_t pid, int n, const std::string& folder, const std::string& status) {
    std::string cwd = home.file(folder);
    EXPECT_TRUE(files::makeDirs(cwd).ok());
    // The parent is pid - 1 and plays the shell, so two sessions need ids that are at least two
    // apart: with 5001 and 5002 the first would be the second's parent. The process started 100
    // seconds before the loop's present time.
    processes.put(pid, pid - 1, {"claude"}, cwd, "pts" + std::to_string(n), loop.wallNow() - 100);
    writeState(n, status);
    return cwd;
  }
  void writeState(int n, const std::string& status) {
    EXPECT_TRUE(files::makeDirs(paths.dataDir).ok());
    // Only the file changes. The fake events and watchers stay silent until a test posts to them,
    // and otherwise the change waits for the next refresh.
    EXPECT_TRUE(files::writeAtomic(stateFile(n), status + "\n").ok());
  }
  std::string stateFile(int n) const { return files::joinPath(paths.dataDir, "state-pts" + std::to_string(n)); }

  std::optional<SessionStatus> statusOf(const std::string& cwd) const {
    // The first row with this folder wins, so when two sessions share a folder only the one listed
    // first is reported. The controller must have been built.
    for (const SessionRow& r : app->rows()) {
      if (r.cwd == cwd) return r.status;
    }
    return std::nullopt;
  }
  // The calls recorded from index `from` on.
  Calls since(std::size_t from) const { return Calls(calls.begin() + static_cast<long>(from), calls.end()); }

  // The order of these members matters. The recorders below bind references to calls and loop, so
  // those two come first, and app stands last so that the harness lets go of the controller before
  // the things it uses.
  Calls calls;
  ManualScheduler loop;
  RecordingLoop recordingLoop{loop, calls};
  TestDir home;
  DiscoveryPaths paths;
  MemoryDefaults defaults;
  NotificationCenter center{loop};
  FakeProcessTable processes;
  RecordingFileEvents fileEvents{calls};
  std::vector<FakeDirectoryWatcher*> watchers;
  std::shared_ptr<SimulatedDesktop> desktop;
  DesktopServices desktopServices;
  MapEnvironment env;
  RecordingSystemLog log;
  // The last argument returns a fixed list, so the settings do not depend on the language of the
  // machine that runs the tests.
  AppSettings settings{defaults, center, home.file(".claude/glimmerpod"),
                       [] { return std::vector<std::string>{"en-US"}; }};
  std::shared_ptr<RecordingHistory> history = std::make_shared<RecordingHistory>(calls);
  std::shared_ptr<RecordingAlerts> alerts = std::make_shared<RecordingAlerts>(calls);
  std::shared_ptr<CountingLauncher> launcher = std::make_shared<CountingLauncher>();
  // Null until the factories in build() have run, as are ring and attention.
  RecordingShell* shell = nullptr;
  RecordingRing* ring = nullptr;
  RecordingAttention* attention = nullptr;
  // The attention behind the recorder; none: the core's headless stand-in.
  std::function<std::unique_ptr<AttentionServices>(const AttentionLinks&)> attentionInner;
  std::shared_ptr<AppController> app;
};

}  // namespace gp::test
