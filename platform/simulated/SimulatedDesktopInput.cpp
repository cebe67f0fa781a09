// The user's side and the odds and ends: pointer and idle time, hot keys,
// scripts, opening URLs, sounds and pasteboards.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>

#include "platform/simulated/SimulatedDesktop.h"
#include "platform/simulated/SimulatedDesktopState.h"

namespace gp {

// Pointer and idle time ---------------------------------------------------------

ScreenPoint SimulatedDesktop::pointer() const {
  return read([](const State& s) { return s.pointer; });
}

// Moving the pointer counts as user activity, so the idle time starts again from zero, even if the
// point is the same.
void SimulatedDesktop::movePointer(ScreenPoint p) {
  // Without a clock every reading is 0, so the idle time stays at whatever was last set.
  const double now = clock_ ? clock_->now() : 0;
  change([&](State& s, Events&) {
    s.pointer = p;
    s.idleBase = 0;
    s.idleSetAt = now;
  });
}

void SimulatedDesktop::setIdleSeconds(double seconds) {
  const double now = clock_ ? clock_->now() : 0;
  change([&](State& s, Events&) {
    // Negative, infinite and NaN values all become 0, which keeps idleSeconds finite on the stored
    // side.
    s.idleBase = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    s.idleSetAt = now;
  });
}

double SimulatedDesktop::idleSeconds() const {
  const double now = clock_ ? clock_->now() : 0;
  // The idle time is the value last set plus the time since then. Set to 30 at clock 100, it reads
  // 42 at clock 112. Should the clock go back to 90, the difference is held at 0 and it reads 30.
  return read([&](const State& s) { return s.idleBase + std::max(0.0, now - s.idleSetAt); });
}

// Hot keys ----------------------------------------------------------------------

void SimulatedDesktop::setTakenHotKeys(std::vector<sim::HotKeyCombination> taken) {
  // Replaces the whole set. Hot keys registered earlier stay registered even if their combination
  // is now in it, because only registerHotKey consults the set.
  change([&](State& s, Events&) { s.takenHotKeys = {taken.begin(), taken.end()}; });
}

// A combination can be registered once at a time, and not while another application holds it. This
// uniqueness lets pressHotKey stop at its first match.
Expected<HotKeyId> SimulatedDesktop::registerHotKey(sim::HotKeyCombination combination) {
  return change([&](State& s, Events&) -> Expected<HotKeyId> {
    const std::string which = "key code " + std::to_string(combination.keyCode) +
                              " with modifiers " + std::to_string(combination.modifiers);
    if (s.takenHotKeys.count(combination))
      return makeError(which + " is held by another application");
    for (const auto& [id, c] : s.hotKeys) {
      if (c == combination) return makeError(which + " is already registered");
    }
    // Ids start at 1 and count up. Unregistering does not give one back, so an old id cannot come
    // to mean a newer hot key.
    const HotKeyId id = s.nextHotKey++;
    s.hotKeys[id] = combination;
    return id;
  });
}

// An unknown or already removed id is ignored.
void SimulatedDesktop::unregisterHotKey(HotKeyId id) {
  change([&](State& s, Events&) { s.hotKeys.erase(id); });
}

std::vector<SimulatedDesktop::RegisteredHotKey> SimulatedDesktop::registeredHotKeys() const {
  return read([](const State& s) {
    std::vector<RegisteredHotKey> out;
    // The map is ordered by id, so the result is in order of registration.
    for (const auto& [id, c] : s.hotKeys) out.push_back(RegisteredHotKey{id, c});
    return out;
  });
}

// Returns whether a registered hot key matched. The event is queued under the lock and handed to
// listeners after it is released, so they may call back into the desktop.
bool SimulatedDesktop::pressHotKey(std::uint32_t keyCode, std::uint32_t modifiers) {
  const double now = clock_ ? clock_->now() : 0;
  return change([&](State& s, Events& out) {
    // A key press is user activity whether or not any hot key matches.
    s.idleBase = 0;
    s.idleSetAt = now;
    for (const auto& [id, c] : s.hotKeys) {
      if (c.keyCode == keyCode && c.modifiers == modifiers) {
        Event e{Event::Kind::HotKeyPressed};
        e.hotKey = id;
        out.push_back(e);
        return true;
      }
    }
    return false;
  });
}

// Scripts -----------------------------------------------------------------------

void SimulatedDesktop::addScriptRule(sim::ScriptRule rule) {
  change([&](State& s, Events&) { s.scriptRules.push_back(std::move(rule)); });
}

// Rules are tried in the order they were added and the first match decides everything. A script
// that matches none succeeds with an empty result.
Expected<std::string> SimulatedDesktop::runScript(const std::string& script) {
  return change([&](State& s, Events& out) -> Expected<std::string> {
    // Logged before matching, so scripts that fail or match nothing are listed as well.
    s.scripts.push_back(script);
    for (const auto& rule : s.scriptRules) {
      // A rule with empty contains matches every script, so rules added after it are not reached.
      if (!rule.contains.empty() && script.find(rule.contains) == std::string::npos) continue;
      // A script may name an application or window that is not there; it
      // then changes nothing, like a tell block that finds no match.
      if (rule.activate) {
        // If several running applications share the desktop id, only the one launched first is
        // activated.
        for (auto pid : s.launchOrder) {
          if (s.apps.at(pid).desktopId == *rule.activate) {
            [[maybe_unused]] auto ok = s.activate(pid, ActivateIgnoringOtherApps, out);
            break;
          }
        }
      }
      if (rule.raiseWindow) {
        [[maybe_unused]] auto ok = s.raise(*rule.raiseWindow, out);
      }
      // The error comes last, so a failing rule has still activated its application and raised its
      // window.
      if (rule.error) return makeError(*rule.error, 1);
      return rule.result;
    }
    return std::string();
  });
}

std::vector<std::string> SimulatedDesktop::scripts() const {
  return read([](const State& s) { return s.scripts; });
}

// Opening -----------------------------------------------------------------------

Expected<void> SimulatedDesktop::openURL(const std::string& url) {
  // Only the scheme is examined: a letter, then letters, digits, plus, minus or dot up to the
  // first colon. "mailto:x" passes, while "1a:x", ":x" and "a b:x" are refused; what follows the
  // colon is not looked at.
  auto colon = url.find(':');
  bool scheme =
      colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(url[0]));
  // The casts to unsigned char matter, as the character tests are undefined for negative values
  // such as non-ASCII bytes where char is signed.
  for (std::size_t i = 0; scheme && i < colon; ++i) {
    const char c = url[i];
    scheme = std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  }
  if (!scheme) return makeError("not a URL: " + url);
  return change([&](State& s, Events&) -> Expected<void> {
    // Only logged, with an empty desktop id; no application is launched or activated.
    s.opens.push_back(OpenRequest{url, ""});
    return {};
  });
}

Expected<void> SimulatedDesktop::open(const std::string& target,
                                      const std::string& desktopId) {
  if (desktopId.empty())
    return makeError("no desktop id to open " + target + " with");
  // Finding, launching, logging and activating happen in one change, so no other thread sees the
  // application launched but the request not yet logged.
  return change([&](State& s, Events& out) -> Expected<void> {
    std::optional<pid_t> pid;
    for (auto p : s.launchOrder) {
      if (s.apps.at(p).desktopId == desktopId) {
        pid = p;
        break;
      }
    }
    if (!pid) {
      // Only looked up when nothing with this desktop id is running; a running application need
      // not be installed.
      auto it = s.installed.find(desktopId);
      if (it == s.installed.end()) {
        return makeError("no application with desktop id " + desktopId +
                             " is installed",
                         ENOENT);
      }
      // The pid is left unset for launch to choose, and the new application starts without windows
      // or elements.
      sim::Application desc;
      desc.desktopId = desktopId;
      desc.name = it->second.name;
      desc.executablePath = it->second.executablePath;
      auto launched = s.launch(std::move(desc), out);
      if (!launched) return launched.error();
      pid = *launched;
    }
    // Reached only once there is an application to open the target, so refused requests leave no
    // entry.
    s.opens.push_back(OpenRequest{target, desktopId});
    return s.activate(*pid, ActivateIgnoringOtherApps, out);
  });
}

std::vector<SimulatedDesktop::OpenRequest> SimulatedDesktop::openRequests() const {
  return read([](const State& s) { return s.opens; });
}

// Sounds ------------------------------------------------------------------------

std::vector<std::string> SimulatedDesktop::soundNames() const {
  return read([](const State& s) { return s.soundNames; });
}

Expected<void> SimulatedDesktop::playSound(const std::string& name, double volume) {
  // Refused up front because std::clamp would let NaN through into the log.
  if (std::isnan(volume)) return makeError("the volume of " + name + " is not a number");
  return change([&](State& s, Events&) -> Expected<void> {
    if (std::find(s.soundNames.begin(), s.soundNames.end(), name) == s.soundNames.end()) {
      return makeError("no system sound named " + name);
    }
    // The log holds the clamped volume: 1.5 is recorded as 1 and -0.2 as 0.
    s.played.push_back(PlayedSound{name, std::clamp(volume, 0.0, 1.0)});
    return {};
  });
}

std::vector<SimulatedDesktop::PlayedSound> SimulatedDesktop::playedSounds() const {
  return read([](const State& s) { return s.played; });
}

void SimulatedDesktop::beep() {
  change([](State& s, Events&) { ++s.beeps; });
}

int SimulatedDesktop::beeps() const {
  return read([](const State& s) { return s.beeps; });
}

// Pasteboards -------------------------------------------------------------------

std::int64_t SimulatedDesktop::clearPasteboard(const std::string& pasteboard) {
  return change([&](State& s, Events&) {
    // Creates the pasteboard if it is new, so its first clear returns 1.
    auto& board = s.pasteboards[pasteboard];
    board.items.clear();
    return ++board.changeCount;
  });
}

// Storing data does not raise the change count; clearPasteboard does. Several types set after one
// clear therefore share one count.
Expected<void> SimulatedDesktop::setPasteboardData(const std::string& pasteboard,
                                                   const std::string& type, std::string bytes) {
  if (type.empty()) return makeError("pasteboard data needs a type");
  return change([&](State& s, Events&) -> Expected<void> {
    auto& items = s.pasteboards[pasteboard].items;
    auto it = std::find_if(items.begin(), items.end(),
                           [&](const auto& item) { return item.first == type; });
    if (it != items.end()) {
      // Replacing keeps the type's place in the list: setting A, B and then A again still lists A,
      // B.
      it->second = std::move(bytes);
    } else {
      items.emplace_back(type, std::move(bytes));
    }
    return {};
  });
}

// Data stored as an empty string comes back as an empty string; nullopt means that the pasteboard
// or the type does not exist.
std::optional<std::string> SimulatedDesktop::pasteboardData(const std::string& pasteboard,
                                                            const std::string& type) const {
  return read([&](const State& s) -> std::optional<std::string> {
    auto board = s.pasteboards.find(pasteboard);
    if (board == s.pasteboards.end()) return std::nullopt;
    for (const auto& [t, bytes] : board->second.items) {
      if (t == type) return bytes;
    }
    return std::nullopt;
  });
}

std::vector<std::string> SimulatedDesktop::pasteboardTypes(const std::string& pasteboard) const {
  return read([&](const State& s) {
    std::vector<std::string> out;
    // Uses find because asking must not create the pasteboard, as the subscript operator would.
    auto board = s.pasteboards.find(pasteboard);
    if (board == s.pasteboards.end()) return out;
    for (const auto& item : board->second.items) out.push_back(item.first);
    return out;
  });
}

std::int64_t SimulatedDesktop::pasteboardChangeCount(const std::string& pasteboard) const {
  return read([&](const State& s) -> std::int64_t {
    auto board = s.pasteboards.find(pasteboard);
    // A pasteboard that does not exist and one that has data but was not cleared both read 0.
    return board == s.pasteboards.end() ? 0 : board->second.changeCount;
  });
}

}  // namespace gp
