#pragma once
// The built program on a virtual display of its own, for the tests that
// drive it as a user would: Xvfb, a private session bus with a tray watcher,
// openbox when asked, and a home without any scene holding one session
// (`claude` waiting on its own terminal in a project, with the files the
// status hook leaves). Everything started here ends with the test.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "tests/core/PtyProcess.h"
#include "tests/support/TempDir.h"
#include "tests/x11/BuiltProgram.h"
#include "tests/x11/DisplayProbe.h"
#include "tests/x11/TestServers.h"
#include "tests/x11/TrayWatcher.h"

namespace gp::x11test {

class AppOnDisplay : public ::testing::Test {
 protected:
  void TearDown() override;

  // The display (1280 × 800 points at `scale` pixels a point, the desktop's
  // resources saying so), the probe, the bus and its watcher, openbox when
  // asked; records a fatal failure when one does not start.
  void startServers(bool windowManager, int scale = 1);
  // The session, titled `title`, in the project folder work/<folder>.
  void startSession(const std::string& folder, const std::string& title);
  // The program, with its item in the tray and the session published.
  void launch();
  // Runs the test's loop (the watcher's bus) until `done` or the timeout.
  bool pumpUntil(const std::function<bool()>& done, double timeout = 10);
  // The tray's click at a screen point.
  void trayCall(const char* method, int x, int y);
  // Ends the program with SIGTERM; its exit status.
  std::optional<int> terminate();

  std::string popoverLog() const;
  std::string dataDir() const { return home.file(".claude/glimmerpod"); }
  std::string project;

  // Writes the screen's pixels (root, in full) to `name`.png in the folder
  // GP_TEST_SCREENSHOTS names, when it names one: a picture to look at.
  void screenshot(const std::string& name);

  test::TempDir home;
  SystemClock clock;
  RunLoop loop{clock.media()};
  std::unique_ptr<VirtualDisplay> display;
  std::unique_ptr<WindowManager> manager;
  std::unique_ptr<DisplayProbe> probe;
  std::unique_ptr<PrivateBus> bus;
  std::unique_ptr<TrayWatcher> watcher;
  std::unique_ptr<test::PtyProcess> session;
  BuiltProgram app;
};

}  // namespace gp::x11test
