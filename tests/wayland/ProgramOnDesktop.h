#pragma once
// The built program on a real compositor's desktop, as a user runs it, its
// standard error in a log file of the test's folder; and `claude` sessions as
// Claude Code and the status hook leave them: a process named claude on a
// terminal, in a project folder, and the hook's files for that terminal
// saying the session needs the user.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/system/ScreenGeometry.h"
#include "tests/wayland/CompositorProcesses.h"

namespace gp::x11test {
class DisplayProbe;
}

namespace gp::wayland::test {

class ProgramOnDesktop {
 public:
  // `home`: the folder the program takes as its home.
  explicit ProgramOnDesktop(std::string home);

  // Starts the program with `env` (its HOME is set here) in `children`; -1
  // when it did not start. `settings`: more members of its settings file
  // ("\"captionDuration\":\"forever\"").
  pid_t launch(ProcessGroups& children, std::vector<std::string> env, const std::string& settings = "");
  pid_t pid() const { return pid_; }
  std::string log() const;
  // Waits until the log holds `text`.
  bool logSays(const std::string& text, double timeout = 30) const;
  // The sessions its next-session key went to so far, by title, in order.
  std::vector<std::string> jumpTargets() const;

  // The program and arguments a terminal runs for the session `name`:
  // `claude` (a shell by that name) that moves into a project folder of the
  // home, writes its terminal's name where markNeeds finds it, and waits.
  std::vector<std::string> sessionCommand(const std::string& name) const;
  // Once that shell has run: the hook's files say the session needs the
  // user, titled `name`; its terminal's name ("pts3"), "" when it never ran.
  std::string markNeeds(const std::string& name, double timeout = 30) const;

 private:
  std::string home_;
  pid_t pid_ = -1;
};

// Whether an override-redirect window on `xwayland` (the program's ring is
// one) of the process `owner` (any process's with 0) covers `frame`.
bool ringAround(const XwaylandServer& xwayland, const ScreenRect& frame, pid_t owner = 0);

// A window of the test's own on Xwayland shown full screen (as a film or a
// slide show is), in front of the others, until this goes.
class FullScreenCover {
 public:
  // None when Xwayland cannot be reached.
  static std::unique_ptr<FullScreenCover> show(const XwaylandServer& xwayland);
  ~FullScreenCover();
  FullScreenCover(const FullScreenCover&) = delete;
  FullScreenCover& operator=(const FullScreenCover&) = delete;

 private:
  FullScreenCover() = default;
  struct Connection;
  std::unique_ptr<Connection> x_;
};

// What the screen shows of that ring (`owner`'s): of the ring window's own opaque
// pixels that stay while `screen` takes a picture of the whole screen (in
// Xwayland's pixels; `drawn`), how many the picture shows at their place,
// give or take a little (`shown`). A ring mapped but not composed onto the
// screen has drawn pixels and none shown. None when no ring covers the
// frame, or its pixels or the picture cannot be had.
struct RingPixels {
  std::size_t drawn = 0;
  std::size_t shown = 0;
  // Enough of the ring is there, and most of it shows.
  bool visible() const { return drawn >= 40 && shown * 3 >= drawn * 2; }
};
std::optional<RingPixels> ringPixels(const XwaylandServer& xwayland, const ScreenRect& frame, pid_t owner,
                                     const std::function<std::optional<Image>()>& screen);
// The same through a probe connected already (as the desktop's user, where
// Xwayland lets in no other).
std::optional<RingPixels> ringPixels(x11test::DisplayProbe& probe, const ScreenRect& frame, pid_t owner,
                                     const std::function<std::optional<Image>()>& screen);

}  // namespace gp::wayland::test
