// The accessibility interface as a client sees it: reaching an element (trust,
// time-outs) and reading its attributes, computed from the windows where the
// window server owns the truth.
#include <algorithm>
#include <cmath>

#include "platform/simulated/SimulatedDesktop.h"
#include "platform/simulated/SimulatedDesktopState.h"
#include "platform/simulated/SimulatedElement.h"
#include "platform/system/Accessibility.h"
#include "platform/system/AXNames.h"

namespace gp {

using State = SimulatedDesktop::State;

namespace {

// For an attribute the element has but that is empty at present, as opposed to
// AttributeUnsupported for one it does not have.
Error noValue(const std::string& name) { return axError(AXError::NoValue, name + " has no value"); }

bool is(const std::string& name, const char* wanted) { return name == wanted; }

}  // namespace

// The application's own time-out is kept under node 0. With 2 s for {7, 0} and 0.5 s for {7, 5},
// node 5 waits 0.5 s, node 6 of the same application 2 s, and application 8 the default 6 s.
double State::timeoutFor(pid_t pid, NodeId node) const {
  if (auto it = timeouts.find({pid, node}); it != timeouts.end()) return it->second;
  if (auto it = timeouts.find({pid, 0}); it != timeouts.end()) return it->second;
  return kDefaultMessagingTimeout;
}

// The common gate for client calls. Trust is checked before the element is resolved, so an
// untrusted caller gets APIDisabled even for an element that is gone.
Expected<State::Target> State::reach(const AXElement& element) {
  // Counted before the checks, so refused calls count too.
  ++axCalls;
  if (!trusted)
    return axError(AXError::APIDisabled, "this process is not trusted for accessibility");
  auto t = resolve(element);
  if (!t) return t;
  // The root is looked up as node 0, the same key axSetMessagingTimeout stores it under.
  const double timeout = timeoutFor(t->app->pid, t->isRoot() ? 0 : t->node->id);
  // Nothing really waits; the two numbers are compared. A delay equal to the time-out still
  // answers: with the default of 6 s, a delay of 6 passes and 6.5 fails.
  if (t->app->responseDelay > timeout) {
    return axError(AXError::CannotComplete, "application " + std::to_string(t->app->pid) +
                                                " did not answer within " +
                                                std::to_string(timeout) + " s");
  }
  return t;
}

// Attributes computed from the model come first and the stored ones are the fallback, so a stored
// entry cannot hide a window's real position or title.
Expected<AXValue> State::readAttribute(const Target& t, const std::string& name) const {
  const pid_t pid = t.app->pid;
  const Node& node = *t.node;
  auto elements = [&](const std::vector<NodeId>& ids) {
    std::vector<AXElement> out;
    for (auto id : ids) out.push_back(handle(pid, id));
    return out;
  };
  // Front to back, following the stacking order. Minimised windows are included even when not
  // ordered in; windows not shown to accessibility are left out.
  auto listedWindows = [&] {
    std::vector<NodeId> out;
    for (auto number : zOrder) {
      const auto& w = windows.at(number);
      if (w.owner == pid && w.accessible && (w.orderedIn || w.minimized)) out.push_back(w.node);
    }
    return out;
  };
  auto focusedWindowNode = [&]() -> std::optional<NodeId> {
    auto number = focusedWindowOf(pid);
    if (!number) return std::nullopt;
    return windows.at(*number).node;
  };

  if (is(name, ax::Parent)) {
    if (t.isRoot()) return noValue(name);
    return AXValue(handle(pid, node.parent));
  }
  if (t.isRoot()) {
    if (is(name, ax::Role)) return AXValue(std::string(ax::ApplicationRole));
    if (is(name, ax::Title)) return AXValue(t.app->name);
    if (is(name, ax::Windows)) return AXValue(elements(listedWindows()));
    if (is(name, ax::Children)) {
      auto ids = listedWindows();
      // Windows were already added in stacking order, so only the other children follow here;
      // otherwise windows would appear twice.
      for (auto id : node.children) {
        if (nodes.at(id).window == 0) ids.push_back(id);
      }
      return AXValue(elements(ids));
    }
    if (is(name, ax::FocusedWindow) || is(name, ax::MainWindow)) {
      auto w = focusedWindowNode();
      if (!w) return noValue(name);
      return AXValue(handle(pid, *w));
    }
    if (is(name, ax::FocusedUIElement)) {
      NodeId focused = t.app->focusedElement;
      // A lazy tree does not show what lies inside its windows.
      if (focused != 0 && !treeUnlocked(*t.app) && windowNodeAbove(nodes.at(focused)) &&
          nodes.at(focused).window == 0) {
        focused = 0;
      }
      // With no element to report, the focused window stands in, and NoValue is left for an
      // application without one.
      if (focused == 0) {
        auto w = focusedWindowNode();
        if (!w) return noValue(name);
        focused = *w;
      }
      return AXValue(handle(pid, focused));
    }
    if (is(name, ax::Frontmost)) return AXValue(frontmost == pid);
    if (is(name, ax::Hidden)) return AXValue(t.app->hidden);
    // Reads as false until a client writes it; after that the stored value is found by the lookup
    // at the end.
    if ((is(name, ax::ManualAccessibility) || is(name, ax::EnhancedUserInterface)) &&
        !node.attributes.count(name)) {
      return AXValue(false);
    }
  } else if (node.window != 0) {
    const Win& w = windows.at(node.window);
    if (is(name, ax::Title)) return AXValue(w.title);
    if (is(name, ax::Position)) return AXValue(w.bounds.origin());
    if (is(name, ax::Size)) return AXValue(w.bounds.size());
    if (is(name, ax::Frame)) return AXValue(w.bounds);
    if (is(name, ax::Minimized)) return AXValue(w.minimized);
    // Without a focused window the optional is empty and compares unequal, so the answer is false.
    if (is(name, ax::Main) || is(name, ax::Focused))
      return AXValue(focusedWindowOf(pid) == w.number);
    if (is(name, ax::Children)) {
      // A locked tree gives an empty list and not an error, so the window looks as if it had no
      // content.
      if (!treeUnlocked(*t.app)) return AXValue(std::vector<AXElement>{});
      return AXValue(elements(node.children));
    }
  } else {
    if (is(name, ax::Children)) return AXValue(elements(node.children));
    if (is(name, ax::Focused)) return AXValue(t.app->focusedElement == node.id);
    if (is(name, ax::Window)) {
      auto w = windowNodeAbove(node);
      if (!w) return noValue(name);
      return AXValue(handle(pid, *w));
    }
    // Built from the stored position and size. Both must be present and of the right type, or the
    // answer is NoValue.
    if (is(name, ax::Frame)) {
      auto p = node.attributes.find(ax::Position);
      auto s = node.attributes.find(ax::Size);
      if (p == node.attributes.end() || s == node.attributes.end() ||
          !std::get_if<ScreenPoint>(&p->second) || !std::get_if<ScreenSize>(&s->second)) {
        return noValue(name);
      }
      return AXValue(
          ScreenRect::make(std::get<ScreenPoint>(p->second), std::get<ScreenSize>(s->second)));
    }
  }
  // Whatever was not computed above comes from here, including the role of windows and other
  // elements.
  if (auto it = node.attributes.find(name); it != node.attributes.end()) return it->second;
  return axError(AXError::AttributeUnsupported, name + " is not an attribute of this element");
}

// Joins the stored names with the computed ones. A listed name may still read as NoValue, such as
// the focused window of an application that has none.
std::vector<std::string> State::attributeNames(const Target& t) const {
  std::vector<std::string> names;
  for (const auto& [name, value] : t.node->attributes) names.push_back(name);
  auto add = [&](std::initializer_list<const char*> more) {
    for (const char* n : more) names.emplace_back(n);
  };
  add({ax::Role, ax::Children});
  if (t.isRoot()) {
    add({ax::Title, ax::Windows, ax::FocusedWindow, ax::MainWindow, ax::FocusedUIElement,
         ax::Frontmost, ax::Hidden, ax::ManualAccessibility, ax::EnhancedUserInterface});
  } else if (t.node->window != 0) {
    add({ax::Parent, ax::Title, ax::Position, ax::Size, ax::Frame, ax::Minimized, ax::Main,
         ax::Focused});
  } else {
    add({ax::Parent, ax::Focused, ax::Window});
    if (t.node->attributes.count(ax::Position) && t.node->attributes.count(ax::Size))
      add({ax::Frame});
  }
  // Sorting must come first, because unique drops only neighbouring repeats, such as a stored role
  // next to the one added above.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// The node's own settable set can only add to the defaults for applications and windows. Other
// elements have no defaults, so nothing outside their set can be written.
bool State::isSettable(const Target& t, const std::string& name) const {
  if (t.node->settable.count(name)) return true;
  if (t.isRoot()) {
    return is(name, ax::Frontmost) || is(name, ax::Hidden) || is(name, ax::ManualAccessibility) ||
           is(name, ax::EnhancedUserInterface);
  }
  if (t.node->window != 0) {
    return is(name, ax::Position) || is(name, ax::Size) || is(name, ax::Minimized) ||
           is(name, ax::Main) || is(name, ax::Focused);
  }
  return false;
}

// Raise comes first for a window, matching what perform accepts, and is not repeated if the node
// lists it too: Press, Raise becomes Raise, Press.
std::vector<std::string> State::actionNames(const Target& t) const {
  std::vector<std::string> out;
  if (t.node->window != 0) out.emplace_back(ax::RaiseAction);
  for (const auto& a : t.node->actions) {
    if (std::find(out.begin(), out.end(), a) == out.end()) out.push_back(a);
  }
  return out;
}

// Public side -----------------------------------------------------------------

bool SimulatedDesktop::axIsTrusted(bool prompt) {
  // Does not go through reach, so it is not counted as an accessibility call. Asking with a prompt
  // counts the prompt but does not grant trust.
  return change([&](State& s, Events&) {
    if (!s.trusted && prompt) ++s.trustPrompts;
    return s.trusted;
  });
}

Expected<AXValue> SimulatedDesktop::axAttribute(const AXElement& element, const std::string& name) {
  // Even a read goes through change, because reach adds to the call count.
  return change([&](State& s, Events&) -> Expected<AXValue> {
    auto t = s.reach(element);
    if (!t) return t.error();
    return s.readAttribute(*t, name);
  });
}

Expected<std::vector<std::string>> SimulatedDesktop::axAttributeNames(const AXElement& element) {
  return change([&](State& s, Events&) -> Expected<std::vector<std::string>> {
    auto t = s.reach(element);
    if (!t) return t.error();
    return s.attributeNames(*t);
  });
}

Expected<bool> SimulatedDesktop::axIsSettable(const AXElement& element, const std::string& name) {
  return change([&](State& s, Events&) -> Expected<bool> {
    auto t = s.reach(element);
    if (!t) return t.error();
    return s.isSettable(*t, name);
  });
}

Expected<std::vector<std::string>> SimulatedDesktop::axActionNames(const AXElement& element) {
  return change([&](State& s, Events&) -> Expected<std::vector<std::string>> {
    auto t = s.reach(element);
    if (!t) return t.error();
    return s.actionNames(*t);
  });
}

Expected<std::uint32_t> SimulatedDesktop::axWindowNumber(const AXElement& element) {
  return change([&](State& s, Events&) -> Expected<std::uint32_t> {
    auto t = s.reach(element);
    if (!t) return t.error();
    // An element inside a window fails as well; the number of the window around it is not given.
    if (t->node->window == 0) return axError(AXError::Failure, "the element is not a window");
    if (!s.windows.at(t->node->window).numberReadable) {
      return axError(AXError::Failure, "the window does not tell its number");
    }
    return t->node->window;
  });
}

Expected<void> SimulatedDesktop::axSetMessagingTimeout(const AXElement& element, double seconds) {
  return change([&](State& s, Events&) -> Expected<void> {
    // Uses resolve and not reach, so a time-out can be set while untrusted or while the
    // application is too slow to answer, and the call is not counted.
    if (!std::isfinite(seconds) || seconds < 0) {
      return axError(AXError::IllegalArgument, "a time-out must be a number of seconds, 0 or more");
    }
    auto t = s.resolve(element);
    if (!t) return t.error();
    const std::pair<pid_t, State::NodeId> key{t->app->pid, t->isRoot() ? 0 : t->node->id};
    // Zero goes back to the default, as the real interface does.
    if (seconds == 0) {
      // For a single element this uncovers the application's time-out if one is set, and only
      // otherwise the built-in default.
      s.timeouts.erase(key);
    } else {
      s.timeouts[key] = seconds;
    }
    return {};
  });
}

Expected<void> SimulatedDesktop::axCheckObservable(const AXElement& element) {
  return change([&](State& s, Events&) -> Expected<void> {
    // All the checks are those of reach, so this also counts as a call and fails for an
    // application that is too slow.
    auto t = s.reach(element);
    if (!t) return t.error();
    return {};
  });
}

}  // namespace gp
