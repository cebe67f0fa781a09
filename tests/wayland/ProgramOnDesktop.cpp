#include "tests/wayland/ProgramOnDesktop.h"

#include <stdlib.h>
#include <unistd.h>

#include "platform/foundation/Files.h"
#include "tests/support/PollUntil.h"
#include "tests/x11/DisplayProbe.h"

namespace gp::wayland::test {

ProgramOnDesktop::ProgramOnDesktop(std::string home) : home_(std::move(home)) {
  // The session's shell carries the name the app looks for.
  (void)::symlink("/bin/sh", files::joinPath(home_, "claude").c_str());
}

pid_t ProgramOnDesktop::launch(ProcessGroups& children, std::vector<std::string> env) {
  // No jumps of its own while the user seems idle: the test's presses are
  // all the input there is, and where a shortcut comes without a key press
  // (KWin's own invocation) the program would take a slow run for an idle
  // user and move the focus by itself.
  std::string config = files::joinPath(home_, ".config");
  for (const std::string& variable : env)
    if (variable.starts_with("XDG_CONFIG_HOME=")) config = variable.substr(16);
  if (!files::makeDirs(files::joinPath(config, "glimmerpod")) ||
      !files::writeAtomic(files::joinPath(config, "glimmerpod/com.glimmerpod.app.json"), R"({"idleAutoJump":false})"))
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

bool ringAround(const XwaylandServer& xwayland, const ScreenRect& frame) {
  // The probe reads the authority file from the environment, as X clients do.
  if (xwayland.authority.empty()) {
    ::unsetenv("XAUTHORITY");
  } else {
    ::setenv("XAUTHORITY", xwayland.authority.c_str(), 1);
  }
  x11test::DisplayProbe probe(xwayland.display);
  if (!probe.ok()) return false;
  for (xcb_window_t w : probe.viewableTopLevels()) {
    if (!probe.overrideRedirect(w)) continue;
    auto f = probe.frame(w);
    if (f && f->x <= frame.x && f->y <= frame.y && f->x + static_cast<int>(f->width) >= frame.x + frame.width &&
        f->y + static_cast<int>(f->height) >= frame.y + frame.height)
      return true;
  }
  return false;
}

}  // namespace gp::wayland::test
