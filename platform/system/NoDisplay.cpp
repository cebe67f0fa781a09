/*
 * Answers requests for desktops, windows, hot keys and terminal scripts when there is no display.
 * Each method here fails at once through one shared helper and changes nothing, so callers take
 * their ordinary error path.
 */
#include "platform/system/NoDisplay.h"

#include <cerrno>

namespace gp::no_display {

namespace {
// The shared ENXIO code lets a caller recognise these refusals without reading the text, which
// differs from call to call.
Error refused(const std::string& what) { return makeError(what + ": " + kReason, ENXIO); }
}  // namespace

Expected<std::vector<DisplaySpaces>> NoSpaces::managedDisplaySpaces() const { return refused("no desktops"); }

Expected<std::string> NoSpaces::displayForWindow(std::uint32_t window) const {
  return refused("window " + std::to_string(window) + " is on no display");
}

Expected<std::vector<std::uint64_t>> NoSpaces::spacesForWindow(std::uint32_t window) const {
  return refused("window " + std::to_string(window) + " is on no desktop");
}

Expected<void> NoSpaces::setCurrentSpace(const std::string&, std::uint64_t) { return refused("no desktop to show"); }

Expected<void> NoWorkspace::activate(pid_t pid, std::uint32_t) {
  return refused("process " + std::to_string(pid) + " cannot come to the front");
}

Expected<void> NoWorkspace::openURL(const std::string& url) { return refused("cannot open " + url); }

// The second argument is ignored and does not appear in the error.
Expected<void> NoWorkspace::open(const std::string& target, const std::string&) {
  return refused("cannot open " + target);
}

// The callback is dropped without being kept, so it never runs.
Expected<HotKeyId> NoHotKeys::registerHotKey(std::uint32_t, std::uint32_t, std::function<void()>) {
  return refused("no keyboard to take a hot key from");
}

Expected<std::string> NoScriptRunner::run(const std::string&) { return refused("no terminal window to bring forward"); }

}  // namespace gp::no_display
