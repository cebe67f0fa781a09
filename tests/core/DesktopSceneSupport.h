#pragma once
// A simulated desktop with the Claude desktop app and a terminal, and a
// desktop app watcher over it, for the watcher, tree-dump and desktop-row
// tests. The scene is JSON so each test can start from its own variant.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/desktop/DesktopAppWatcher.h"
#include "platform/foundation/Lock.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/simulated/SceneLoader.h"
#include "platform/simulated/SimulatedDesktop.h"
#include "platform/simulated/SimulatedServices.h"
#include "tests/core/CoreTestSupport.h"

namespace gp::test {

inline constexpr pid_t kDesktopPid = 500;
inline constexpr pid_t kTerminalPid = 700;

// Terminal in front; the desktop app behind it with, front to back:
//   41 "Trip plans": a reply being generated (stop button), model Opus 4.1
//   42 "Claude": an empty home window
//   43 "Landing page": a design surface showing a progress text
//   44 a dialog, 45 a window that does not tell its number (both unlisted).
// The app builds its tree only for clients that ask (lazy), as web apps do.
inline const char* kDesktopScene = R"({
  "applications": [
    {"pid": 700, "desktopId": "terminal", "name": "Terminal",
     "windows": [{"number": 90, "title": "zsh"}]},
    {"pid": 500, "desktopId": "claude-desktop", "name": "Claude", "lazyTree": true,
     "windows": [
       {"number": 41, "tag": "chat", "title": "Trip plans", "children": [
          {"tag": "composer", "children": [
             {"tag": "stop", "role": "AXButton", "description": "Stop response"}]},
          {"tag": "model", "role": "AXPopUpButton", "title": "Model: Opus 4.1"}]},
       {"number": 42, "tag": "home", "title": "Claude"},
       {"number": 43, "tag": "design", "title": "Landing page", "children": [
          {"tag": "surface", "role": "AXWebArea", "title": "Claude Design", "children": [
             {"tag": "progress", "role": "AXStaticText", "value": "Thinking…"}]}]},
       {"number": 44, "title": "Settings", "subrole": "AXDialog"},
       {"number": 45, "title": "Mute", "numberReadable": false}
     ]}
  ],
  "windowOrder": [90, 41, 42, 43, 44, 45],
  "frontmost": 700
})";

class DesktopScene {
 public:
  explicit DesktopScene(const std::string& json = kDesktopScene) {
    auto scene = sim::parseScene(json);
    EXPECT_TRUE(scene.ok()) << (scene.ok() ? "" : scene.error().message);
    if (!scene.ok()) return;
    auto built = sim::buildDesktop(*scene, &loop.mediaClock());
    EXPECT_TRUE(built.ok()) << (built.ok() ? "" : built.error().message);
    if (!built.ok()) return;
    desktop = std::move(*built);
    services = makeSimulatedServices(desktop, loop);
    EXPECT_TRUE(files::makeDirs(dataDir()).ok());
    watcher = std::make_unique<DesktopAppWatcher>(
        DesktopAppWatcher::Services{*services.workspace, *services.accessibility,
                                    *services.windowList, clock, axLock},
        dataDir());
  }

  std::string dataDir() const { return dir.file("data"); }
  AXElement tagged(const std::string& tag) const { return desktop->taggedElement(tag); }

  // The next probe, past the watcher's throttle.
  std::optional<DesktopSnapshot> probe() {
    clock.advance(DesktopAppWatcher::kProbeInterval + 0.5);
    return watcher->desktopStatus();
  }
  // The status of one window at the next probe ("absent" when not listed).
  std::string statusOf(std::uint32_t wid) {
    auto snapshot = probe();
    if (!snapshot) return "absent";
    for (const auto& w : snapshot->windows) {
      if (w.wid == wid) return std::string(statusWord(w.status));
    }
    return "absent";
  }

  void removeTagged(const std::string& tag) { ASSERT_TRUE(desktop->removeElement(tagged(tag)).ok()); }
  void addStopButton(const std::string& parentTag, const std::string& tag = "stop") {
    sim::Element stop;
    stop.tag = tag;
    stop.role = "AXButton";
    stop.description = "Stop response";
    ASSERT_TRUE(desktop->addElement(tagged(parentTag), stop).ok());
  }
  void setValue(const std::string& tag, const char* name, std::string value) {
    ASSERT_TRUE(desktop->setElementAttribute(tagged(tag), name, AXValue(std::move(value))).ok());
  }

  ManualScheduler loop;
  TestClock clock;
  Lock axLock;
  TestDir dir;
  std::shared_ptr<SimulatedDesktop> desktop;
  DesktopServices services;
  std::unique_ptr<DesktopAppWatcher> watcher;
};

}  // namespace gp::test
