#include "tests/wayland/ProgramOnDesktop.h"

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/foundation/Files.h"
#include "tests/support/PollUntil.h"
#include "tests/x11/DisplayProbe.h"

namespace gp::wayland::test {

ProgramOnDesktop::ProgramOnDesktop(std::string home) : home_(std::move(home)) {
  // The session's shell carries the name the app looks for.
  (void)::symlink("/bin/sh", files::joinPath(home_, "claude").c_str());
}

pid_t ProgramOnDesktop::launch(ProcessGroups& children, std::vector<std::string> env, const std::string& settings) {
  // No jumps of its own while the user seems idle: the test's presses are
  // all the input there is, and where a shortcut comes without a key press
  // (KWin's own invocation) the program would take a slow run for an idle
  // user and move the focus by itself.
  std::string config = files::joinPath(home_, ".config");
  for (const std::string& variable : env)
    if (variable.starts_with("XDG_CONFIG_HOME=")) config = variable.substr(16);
  if (!files::makeDirs(files::joinPath(config, "glimmerpod")) ||
      !files::writeAtomic(files::joinPath(config, "glimmerpod/com.glimmerpod.app.json"),
                          R"({"idleAutoJump":false)" + (settings.empty() ? "" : "," + settings) + "}"))
    return -1;
  env.push_back("HOME=" + home_);
  pid_ = children.launch({"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", std::string(GP_BINARY_DIR) + "/bin/glimmerpod",
                          files::joinPath(home_, "app.log")},
                         env);
  return pid_;
}

std::string ProgramOnDesktop::log() const {
  auto text = files::readFile(files::joinPath(home_, "app.log"), 1 << 22);
  return text ? *text : std::string();
}

bool ProgramOnDesktop::logSays(const std::string& text, double timeout) const {
  return gp::test::pollUntil([&] { return log().find(text) != std::string::npos; }, timeout);
}

std::vector<std::string> ProgramOnDesktop::jumpTargets() const {
  // "GP jump: hotkey (idx 0/3) → <target> status=…", one line a press.
  static constexpr std::string_view kPress = "GP jump: hotkey (";
  static constexpr std::string_view kArrow = "\u2192 ";
  std::vector<std::string> targets;
  const std::string text = log();
  for (std::size_t at = text.find(kPress); at != std::string::npos; at = text.find(kPress, at + 1)) {
    const std::size_t arrow = text.find(kArrow, at);
    if (arrow == std::string::npos || arrow > text.find('\n', at)) continue;
    const std::size_t start = arrow + kArrow.size();
    targets.push_back(text.substr(start, text.find_first_of(" \n", start) - start));
  }
  return targets;
}

std::vector<std::string> ProgramOnDesktop::sessionCommand(const std::string& name) const {
  const std::string project = files::joinPath(home_, "work/" + name);
  (void)files::makeDirs(project);
  // A terminal's name as the hook writes it: "/dev/pts/3" becomes "pts3".
  return {files::joinPath(home_, "claude"), "-c",
          "cd '" + project + "' && tty | sed -e s,/dev/,, -e s,/,, > '" + files::joinPath(home_, name + ".tty") +
              "'; sleep 600 & wait"};
}

std::string ProgramOnDesktop::markNeeds(const std::string& name, double timeout) const {
  const std::string ttyFile = files::joinPath(home_, name + ".tty");
  std::string tty;
  gp::test::pollUntil([&] {
    auto text = files::readFile(ttyFile, 64);
    if (text && text->size() > 1 && text->back() == '\n') tty = text->substr(0, text->size() - 1);
    return !tty.empty();
  }, timeout);
  if (tty.empty()) return {};
  const std::string data = files::joinPath(home_, ".claude/glimmerpod");
  if (!files::makeDirs(data) || !files::writeAtomic(files::joinPath(data, "state-" + tty), "needs\n") ||
      !files::writeAtomic(files::joinPath(data, "title-" + tty), name + "\n"))
    return {};
  return tty;
}

namespace {

// The probe reads the authority file from the environment, as X clients do.
std::unique_ptr<x11test::DisplayProbe> probeOf(const XwaylandServer& xwayland) {
  if (xwayland.authority.empty()) {
    ::unsetenv("XAUTHORITY");
  } else {
    ::setenv("XAUTHORITY", xwayland.authority.c_str(), 1);
  }
  auto probe = std::make_unique<x11test::DisplayProbe>(xwayland.display);
  if (!probe->ok()) return nullptr;
  return probe;
}

// The front override-redirect window of `owner`'s (any process's with 0)
// that covers `frame`; none. A window manager's own frames may be
// override-redirect windows too.
std::optional<xcb_window_t> ringWindow(x11test::DisplayProbe& probe, const ScreenRect& frame, pid_t owner) {
  for (xcb_window_t w : probe.viewableTopLevels()) {
    if (!probe.overrideRedirect(w)) continue;
    if (owner > 0) {
      const std::vector<uint32_t> pid = probe.cardinals(w, "_NET_WM_PID");
      if (pid.empty() || pid[0] != static_cast<uint32_t>(owner)) continue;
    }
    auto f = probe.frame(w);
    if (f && f->x <= frame.x && f->y <= frame.y && f->x + static_cast<int>(f->width) >= frame.x + frame.width &&
        f->y + static_cast<int>(f->height) >= frame.y + frame.height)
      return w;
  }
  return std::nullopt;
}

}  // namespace

struct FullScreenCover::Connection {
  std::unique_ptr<x11test::DisplayProbe> probe;
  xcb_window_t window = 0;
};

std::unique_ptr<FullScreenCover> FullScreenCover::show(const XwaylandServer& xwayland) {
  auto probe = probeOf(xwayland);
  if (!probe) return nullptr;
  xcb_connection_t* c = probe->c();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t w = xcb_generate_id(c);
  const uint32_t black = screen->black_pixel;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, screen->width_in_pixels,
                    screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                    &black);
  // Full screen from its first map, as a player asks for it.
  const xcb_atom_t fullScreen = probe->atom("_NET_WM_STATE_FULLSCREEN");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, probe->atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1, &fullScreen);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 5, "cover");
  xcb_map_window(c, w);
  probe->sync();
  // In front: a manager may map a new window behind the focused one. It
  // takes a request once it has mapped the window.
  for (int i = 0; i < 100 && !probe->viewable(w); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  probe->requestActive(w);
  auto cover = std::unique_ptr<FullScreenCover>(new FullScreenCover());
  cover->x_ = std::make_unique<Connection>(Connection{std::move(probe), w});
  return cover;
}

FullScreenCover::~FullScreenCover() {
  if (!x_) return;
  xcb_destroy_window(x_->probe->c(), x_->window);
  x_->probe->sync();
}

bool ringAround(const XwaylandServer& xwayland, const ScreenRect& frame, pid_t owner) {
  auto probe = probeOf(xwayland);
  return probe && ringWindow(*probe, frame, owner).has_value();
}

std::optional<RingPixels> ringPixels(const XwaylandServer& xwayland, const ScreenRect& frame, pid_t owner,
                                     const std::function<std::optional<Image>()>& screen) {
  auto probe = probeOf(xwayland);
  if (!probe) return std::nullopt;
  return ringPixels(*probe, frame, owner, screen);
}

std::optional<RingPixels> ringPixels(x11test::DisplayProbe& probe, const ScreenRect& frame, pid_t owner,
                                     const std::function<std::optional<Image>()>& screen) {
  const auto window = ringWindow(probe, frame, owner);
  const auto at = window ? probe.frame(*window) : std::nullopt;
  // The ring's contents just before and just after the picture: its glow
  // and waves change from one frame to the next, and only the pixels that
  // stayed (its steady lines) are looked for.
  const auto before = window ? probe.contents(*window) : std::nullopt;
  const auto picture = before ? screen() : std::nullopt;
  const auto after = picture ? probe.contents(*window) : std::nullopt;
  if (!at || !after || after->width() != before->width() || after->height() != before->height()) return std::nullopt;
  constexpr int kOpaque = 250, kSlack = 40;
  const auto near = [](Rgba8 a, Rgba8 b) {
    return std::abs(int(a.r) - int(b.r)) <= kSlack && std::abs(int(a.g) - int(b.g)) <= kSlack &&
           std::abs(int(a.b) - int(b.b)) <= kSlack;
  };
  RingPixels out;
  for (int y = 0; y < after->height(); ++y) {
    for (int x = 0; x < after->width(); ++x) {
      const Rgba8 own = after->pixel(x, y);
      if (own.a < kOpaque || before->pixel(x, y).a < kOpaque || !near(own, before->pixel(x, y))) continue;
      ++out.drawn;
      if (near(picture->pixel(at->x + x, at->y + y), own)) ++out.shown;
    }
  }
  return out;
}

}  // namespace gp::wayland::test
