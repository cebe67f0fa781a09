#pragma once
// A simulated desktop with its services on a manual scheduler, for the
// desktop tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/ManualScheduler.h"
#include "platform/simulated/SceneLoader.h"
#include "platform/simulated/SimulatedDesktop.h"
#include "platform/simulated/SimulatedServices.h"

namespace gp::test {

inline std::string scenePath(const std::string& name) {
  return std::string(GP_SOURCE_DIR) + "/tests/simulated/scenes/" + name;
}

class DesktopFixture : public ::testing::Test {
 protected:
  // The two-display scene: an editor (501: windows 31, 32), the desktop app
  // (610: 40 on the full-screen Space, dialog 41), Terminal (700: minimised
  // 50) and the Dock (90: desktop picture 5, Dock 6).
  void loadScene(const std::string& name = "two-displays.json") {
    auto loaded = sim::loadDesktop(scenePath(name), &sched.mediaClock());
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    use(std::move(*loaded));
  }
  void use(std::shared_ptr<SimulatedDesktop> d) {
    desktop = std::move(d);
    services = makeSimulatedServices(desktop, sched);
  }
  Accessibility& ax() { return *services.accessibility; }

  ManualScheduler sched;
  std::shared_ptr<SimulatedDesktop> desktop;
  DesktopServices services;
};

}  // namespace gp::test
