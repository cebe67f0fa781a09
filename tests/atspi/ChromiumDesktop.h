#pragma once
// A desktop of the tests' own for reading a real application over the
// accessibility bus: Xvfb, a private session bus (whose activation starts
// the accessibility bus and its registry from at-spi2-core, in a runtime
// folder of ours), and Chromium showing one of the test pages in its own
// window at a known place.
#include <sys/types.h>

#include <memory>
#include <string>

#include "tests/support/TempDir.h"
#include "tests/x11/TestServers.h"

namespace gp::atspitest {

class ChromiumDesktop {
 public:
  // Why the desktop cannot be made here (a program missing); empty when it can.
  static std::string missing();

  ChromiumDesktop();
  ~ChromiumDesktop();

  // Starts the display (`width` x `height` pixels) and the session bus;
  // false when either fails.
  bool start(int width = 1280, int height = 800);
  // Runs openbox on the display, for a test that needs a window manager
  // (windows shown full screen, the active window); false when it fails.
  bool startWindowManager();
  // Sets the desktop's accessibility switch, as an assistive program would.
  bool setAccessibility(bool on);
  // Shows `page` (a file under tests/atspi/pages, or an absolute path; with an optional "#…")
  // at (x, y), `width` × `height` pixels; `accessible` asks the renderer for
  // its tree. Its process id, or -1.
  pid_t showPage(const std::string& page, bool accessible, int x = 0, int y = 0, int width = 900,
                 int height = 600);
  // Shows `url` the same way; `scale` is the device scale Chromium draws at
  // (screen pixels per CSS pixel). `program`, when given, is started in
  // place of the installed browser (a link to its binary under another
  // name, which the process then goes by).
  pid_t showUrl(const std::string& url, bool accessible, int x, int y, int width, int height, double scale = 1,
                const std::string& program = {});

  const std::string& display() const { return display_->name; }
  const std::string& busAddress() const { return bus_->address; }
  const std::string& folder() const { return dir_.path(); }

 private:
  test::TempDir dir_;
  std::unique_ptr<x11test::VirtualDisplay> display_;
  std::unique_ptr<x11test::PrivateBus> bus_;
  std::unique_ptr<x11test::WindowManager> windowManager_;
  pid_t browser_ = -1;
};

}  // namespace gp::atspitest
