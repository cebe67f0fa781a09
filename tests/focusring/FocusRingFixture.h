#pragma once
// A focus ring over a simulated desktop loaded from a scene, a manual
// scheduler, a data folder for the editor extension's files, and a display
// that records what it would show.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <type_traits>
#include <string>

#include "app/focusring/RecordingRingDisplay.h"
#include "app/focusring/TerminalFocusRing.h"
#include "app/settings/AppSettings.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "platform/simulated/SceneLoader.h"
#include "platform/simulated/SimulatedServices.h"
#include "platform/system/FakeProcessTable.h"
#include "platform/ui/EventMonitors.h"
#include "tests/support/TempDir.h"

namespace gp::test {

inline std::string ringScene(const std::string& name) {
  return std::string(GP_FIXTURES_DIR) + "/focusring/scenes/" + name;
}

class FocusRingFixture : public ::testing::Test {
 protected:
  static constexpr pid_t kEditor = 501;
  static constexpr const char* kOwnDesktopId = "com.glimmerpod.app";

  // A new desktop from the scene, and a ring over it with a new, empty data folder.
  void loadScene(const std::string& name) {
    data = std::make_unique<TempDir>();
    auto loaded = sim::loadDesktop(ringScene(name), &sched.mediaClock());
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    desktop = std::move(*loaded);
    services = makeSimulatedServices(desktop, sched);
    // The shells the tests ring run; a ring goes when its shell exits.
    processes.clear();
    for (pid_t shell : {100, 200, 300}) processes.put(shell, 1, {"zsh"});
    locator_.reset();
    makeRing();
  }
  // A new ring over the loaded desktop; `windows` finds window rings'
  // windows (none: through the accessibility tree).
  void makeRing(std::shared_ptr<const RingWindows> windows = nullptr) {
    ring = TerminalFocusRing::create(
        TerminalFocusRing::Services{sched, sched, sched.wallClock(), settings, log,
                                    *services.accessibility, *services.windowList,
                                    *services.screens, *services.workspace, processes, monitors, data->path(),
                                    kOwnDesktopId},
        display, std::move(windows));
  }

  // A locator of its own over the loaded desktop and data folder, for the
  // tests of the locator alone: the ring's locator is its queue's state.
  PaneLocator& standaloneLocator() {
    if (!locator_) {
      locator_.emplace(PaneLocator::Services{*services.accessibility, *services.windowList, *services.screens,
                                             *services.workspace},
                       data->path());
    }
    return *locator_;
  }
  // Runs `read` on the ring queue, where the ring keeps that state, and
  // returns what it read; nothing else is due, so nothing else runs.
  template <typename F>
  auto onRingQueue(F read) {
    std::optional<std::invoke_result_t<F&, RingQueueState&>> out;
    ring->queue().async([&] { out.emplace(read(ring->queueState())); });
    sched.runUntilIdle();
    return *out;
  }

  // The extension reports `text`, written `age` seconds ago (virtual wall time).
  void report(const std::string& text, double age = 0) {
    const std::string path = data->write("active-terminal", text);
    ASSERT_TRUE(files::setModificationTime(path, sched.wallNow() - age).ok());
  }
  void manifest(const std::string& json, const std::string& name = "terminals-1.json") {
    data->write(name, json);
  }

  TerminalFocusRing::PaneRing paneRing(std::int32_t shell, SessionStatus status = SessionStatus::needs) const {
    TerminalFocusRing::PaneRing r;
    r.editorPid = kEditor;
    r.shellPid = shell;
    r.status = status;
    return r;
  }

  // The same with a caption: a project and a task.
  TerminalFocusRing::PaneRing captioned(std::int32_t shell) const {
    auto r = paneRing(shell);
    r.caption = {"app", "fix the build"};
    return r;
  }
  // Rings a pane for `r`, its shell 100 just reported focused, and lets the
  // wait find it; returns the time it showed.
  double showPane(const TerminalFocusRing::PaneRing& r) {
    report("100:1");
    ring->highlight(r);
    sched.runUntilIdle();
    EXPECT_TRUE(ring->isShown());
    return sched.now();
  }
  // Runs virtual time up to `t` seconds after `start`.
  void runTo(double start, double t) { sched.advance(start + t - sched.now()); }

  // The ring rectangle of a pane at this accessibility rectangle, on the
  // 900-point-high display: the pane in screen coordinates, on its edges.
  static ScreenRect paneRingRect(ScreenRect ax) { return ScreenRect{ax.x, 900 - ax.maxY(), ax.width, ax.height}; }

  ManualScheduler sched;
  MemoryDefaults defaults;
  NotificationCenter center{sched};
  AppSettings settings{defaults, center, "/nonexistent/data",
                       [] { return std::vector<std::string>{"en"}; }};
  RecordingSystemLog log;
  EventMonitors monitors;
  FakeProcessTable processes;
  std::unique_ptr<TempDir> data;
  std::shared_ptr<SimulatedDesktop> desktop;
  DesktopServices services;
  std::shared_ptr<RecordingRingDisplay> display = std::make_shared<RecordingRingDisplay>();
  std::shared_ptr<TerminalFocusRing> ring;

 private:
  std::optional<PaneLocator> locator_;
};

}  // namespace gp::test
