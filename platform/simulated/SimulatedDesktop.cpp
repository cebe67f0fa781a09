/*
 * Holds the displays and Spaces of a simulated desktop and works out which of them a window
 * belongs to. Public methods reach the State through read or change; State methods that alter
 * something add their events to the list that change hands them. replaceDisplays sets up what the
 * lookups rely on: at least one display, unique ids, and a current Space that is among the
 * display's own. The constructor runs it as well, so a new desktop already has one complete
 * display.
 */
#include "platform/simulated/SimulatedDesktop.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "platform/foundation/AlertSoundNames.h"
#include "platform/simulated/SimulatedDesktopState.h"

namespace gp {

namespace {

// Element handles carry their desktop's serial so that a handle from one
// desktop never passes for an element of another.
std::uint64_t nextSerial() {
  // Atomic, so desktops made on different threads still get different serials. Counting starts at
  // 1.
  static std::atomic<std::uint64_t> counter{1};
  return counter++;
}

// Makes a repeatable uuid from the display id, written as 12 hex digits: id 255 ends in
// 0000000000FF. The text is 36 characters long, and a 32-bit id needs at most 8 digits, so the
// buffer of 40 holds it with its end mark.
std::string uuidFor(std::uint32_t id) {
  char text[40];
  std::snprintf(text, sizeof text, "5EED0000-0000-4000-8000-%012X", id);
  return text;
}

}  // namespace

SimulatedDesktop::State::State(std::uint64_t serialNumber) : serial(serialNumber) {
  soundNames.assign(kAlertSoundNames.begin(), kAlertSoundNames.end());
}

SimulatedDesktop::SimulatedDesktop(const MediaClock* clock)
    : clock_(clock), state_(std::make_unique<State>(nextSerial())) {
  // The default display takes the normal route so that its uuid, visible frame and Space get
  // filled in. The events have nowhere to go, as no listener can exist yet.
  Events ignored;
  [[maybe_unused]] auto ok = state_->replaceDisplays({sim::Display{}}, ignored);
  state_->idleSetAt = clock_ ? clock_->now() : 0;
}

// Defined here because destroying the unique_ptr needs the full State type, which the state header
// included above brings in.
SimulatedDesktop::~SimulatedDesktop() = default;

Subscription SimulatedDesktop::addListener(std::function<void(const Event&)> fn) {
  return listeners_.add(std::move(fn));
}

Subscription SimulatedDesktop::addWindowListener(std::function<void()> fn) {
  return windowListeners_.add(std::move(fn));
}

// Displays and Spaces -------------------------------------------------------

Expected<void> SimulatedDesktop::State::replaceDisplays(std::vector<sim::Display> list,
                                                        Events& out) {
  // Checks and completes its own copy of the list; displays and nextSpace are assigned only after
  // the last check, so a refused list leaves the desktop as it was.
  if (list.empty()) return makeError("a desktop needs at least one display");
  std::set<std::uint32_t> ids;
  std::set<std::uint64_t> spaceIds;
  std::set<std::string> names;
  std::uint64_t next = nextSpace;
  // Looks at every display before any default Space is handed out. With nextSpace at 1, a first
  // display without Spaces and a second with Space 5, next becomes 6 and the first display gets
  // Space 6; numbering as it went along could hand out an id that a later display uses.
  for (const auto& d : list) {
    for (const auto& s : d.spaces) next = std::max(next, s.id + 1);
  }
  for (auto& d : list) {
    const std::string which = "display " + std::to_string(d.id);
    if (d.id == 0 || !ids.insert(d.id).second)
      return makeError(which + ": id must be unique and not 0");
    // Written as a negated "greater than" so that NaN is refused too, which "less than or equal"
    // would let through.
    if (!(d.frame.width > 0 && d.frame.height > 0))
      return makeError(which + ": frame must have a size");
    if (!(d.scaleFactor > 0)) return makeError(which + ": scale factor must be positive");
    if (!(d.menuBarThickness >= 0))
      return makeError(which + ": menu bar thickness must not be negative");
    if (d.uuid.empty()) d.uuid = uuidFor(d.id);
    if (d.spacesIdentifier.empty()) d.spacesIdentifier = d.uuid;
    // Comes after the defaults are filled in, so a name that equals another display's uuid is
    // caught as well.
    if (!names.insert(d.spacesIdentifier).second) {
      return makeError(which + ": Spaces identifier " + d.spacesIdentifier + " is used twice");
    }
    if (!d.visibleFrame) {
      // A 1440 x 900 frame at the origin with a menu bar of 24 gives [0, 24, 1440, 876]. The max
      // keeps the height at 0 when the bar is taller than the frame.
      d.visibleFrame = ScreenRect{d.frame.x, d.frame.y + d.menuBarThickness, d.frame.width,
                                  std::max(0.0, d.frame.height - d.menuBarThickness)};
    }
    if (d.spaces.empty()) d.spaces.push_back(SpaceInfo{next++, SpaceInfo::kDesktopType});
    for (const auto& s : d.spaces) {
      // spaceIds spans all displays, since displayOwningSpace takes the first display that lists
      // an id.
      if (s.id == 0 || !spaceIds.insert(s.id).second) {
        return makeError(which + ": Space id " + std::to_string(s.id) +
                         " must be unique and not 0");
      }
    }
    if (d.currentSpace == 0) d.currentSpace = d.spaces.front().id;
    bool known = false;
    for (const auto& s : d.spaces) known = known || s.id == d.currentSpace;
    if (!known) {
      return makeError(which + ": current Space " + std::to_string(d.currentSpace) +
                       " is not one of its Spaces");
    }
  }
  // Only the set of shown Spaces is compared, so listing the same displays in another order sends
  // no event. before has to be gathered ahead of the move into displays, and the very first list
  // does not count as a change.
  std::set<std::uint64_t> before, after;
  for (const auto& d : displays) before.insert(d.currentSpace);
  for (const auto& d : list) after.insert(d.currentSpace);
  const bool hadDisplays = !displays.empty();
  displays = std::move(list);
  nextSpace = next;
  if (hadDisplays && before != after) out.push_back(Event{Event::Kind::ActiveSpaceChanged});
  return {};
}

const sim::Display* SimulatedDesktop::State::displayById(std::uint32_t id) const {
  for (const auto& d : displays) {
    if (d.id == id) return &d;
  }
  return nullptr;
}

const sim::Display* SimulatedDesktop::State::displayOwningSpace(std::uint64_t space) const {
  for (const auto& d : displays) {
    for (const auto& s : d.spaces) {
      if (s.id == space) return &d;
    }
  }
  return nullptr;
}

// The centre of the bounds decides: a window at x 1400 and 200 wide has its centre at 1500, so it
// belongs to a display that starts at 1440. A window whose centre is on no display goes to the
// first one.
const sim::Display* SimulatedDesktop::State::displayAt(const ScreenRect& bounds) const {
  for (const auto& d : displays) {
    if (d.frame.contains(bounds.center())) return &d;
  }
  return displays.empty() ? nullptr : &displays.front();
}

// A window on all Spaces has no single Space to look up, so its position decides. For other
// windows the Space decides, even if the bounds lie over another display; the result is null when
// no display has that Space.
const sim::Display* SimulatedDesktop::State::displayOf(const Win& w) const {
  return w.allSpaces ? displayAt(w.bounds) : displayOwningSpace(w.space);
}

Expected<void> SimulatedDesktop::State::switchSpace(std::uint32_t displayId, std::uint64_t space,
                                                    Events& out) {
  sim::Display* display = nullptr;
  for (auto& d : displays) {
    if (d.id == displayId) display = &d;
  }
  if (!display) return makeError("no display " + std::to_string(displayId));
  // Compares addresses within displays. An unknown Space gives null, which differs from the
  // display found above, so it ends in the same error.
  if (displayOwningSpace(space) != display) {
    return makeError("Space " + std::to_string(space) + " is not on display " +
                     std::to_string(displayId));
  }
  // Choosing the Space already shown succeeds without an event.
  if (display->currentSpace == space) return {};
  display->currentSpace = space;
  out.push_back(Event{Event::Kind::ActiveSpaceChanged});
  return {};
}

Expected<void> SimulatedDesktop::setDisplays(std::vector<sim::Display> displays) {
  return change([&](State& s, Events& out) { return s.replaceDisplays(std::move(displays), out); });
}

std::vector<sim::Display> SimulatedDesktop::displays() const {
  return read([](const State& s) { return s.displays; });
}

Expected<void> SimulatedDesktop::setCurrentSpace(std::uint32_t displayId, std::uint64_t space) {
  return change([&](State& s, Events& out) { return s.switchSpace(displayId, space, out); });
}

Expected<void> SimulatedDesktop::setCurrentSpace(const std::string& spacesIdentifier,
                                                 std::uint64_t space) {
  return change([&](State& s, Events& out) -> Expected<void> {
    for (const auto& d : s.displays) {
      // Goes on by id so that both overloads share the checks in switchSpace. The first match is
      // the only one, as replaceDisplays refuses a name used twice.
      if (d.spacesIdentifier == spacesIdentifier) return s.switchSpace(d.id, space, out);
    }
    return makeError("no display named " + spacesIdentifier);
  });
}

std::optional<std::uint64_t> SimulatedDesktop::currentSpace(std::uint32_t displayId) const {
  return read([&](const State& s) -> std::optional<std::uint64_t> {
    const auto* d = s.displayById(displayId);
    if (!d) return std::nullopt;
    return d->currentSpace;
  });
}

void SimulatedDesktop::setSpacesAvailable(bool available) {
  // Only stores the flag and sends no event; the Space lookups in this file answer the same either
  // way.
  change([&](State& s, Events&) { s.spacesAvailable = available; });
}

bool SimulatedDesktop::spacesAvailable() const {
  return read([](const State& s) { return s.spacesAvailable; });
}

std::optional<std::string> SimulatedDesktop::displayIdentifierForWindow(
    std::uint32_t window) const {
  return read([&](const State& s) -> std::optional<std::string> {
    auto it = s.windows.find(window);
    if (it == s.windows.end()) return std::nullopt;
    const auto* d = s.displayOf(it->second);
    // Empty for a window whose Space is on no display, just as for an unknown window number.
    if (!d) return std::nullopt;
    return d->spacesIdentifier;
  });
}

std::vector<std::uint64_t> SimulatedDesktop::spacesOfWindow(std::uint32_t window) const {
  return read([&](const State& s) {
    std::vector<std::uint64_t> out;
    auto it = s.windows.find(window);
    if (it == s.windows.end()) return out;
    const auto& w = it->second;
    if (!w.allSpaces) {
      // The Space is listed only while some display still has it; once replaceDisplays has dropped
      // it, the answer is an empty list.
      if (s.displayOwningSpace(w.space)) out.push_back(w.space);
      return out;
    }
    if (const auto* d = s.displayOf(w)) {
      // "All Spaces" means those of the one display the window lies on: with Spaces 1, 2 and 3
      // there, the answer is 1, 2, 3, and the Spaces of other displays are left out.
      for (const auto& sp : d->spaces) out.push_back(sp.id);
    }
    return out;
  });
}

}  // namespace gp
