// Writing attributes and performing actions: what each does to the desktop.
#include <algorithm>

#include "platform/simulated/SimulatedDesktop.h"
#include "platform/simulated/SimulatedDesktopState.h"
#include "platform/system/Accessibility.h"
#include "platform/system/AXNames.h"

namespace gp {

using State = SimulatedDesktop::State;

namespace {

// Takes the value out as a T, or fails with IllegalArgument naming the attribute and both kinds.
// The match is by exact type, with no conversion: a ScreenSize given where a ScreenPoint is wanted
// is refused.
template <typename T>
Expected<T> want(const AXValue& value, const std::string& name, const char* kind) {
  if (auto* v = std::get_if<T>(&value)) return *v;
  return axError(AXError::IllegalArgument,
                 name + " takes a " + kind + ", not a " + axValueKindName(value));
}

}  // namespace

// Handles the application root, windows and other elements apart. A branch that returns has
// finished the write; names it does not handle fall through to the stored attributes at the end.
// Values are checked before anything changes. Whether the attribute may be set is not checked
// here, so callers that need that must ask isSettable first.
Expected<void> State::writeAttribute(const Target& t, const std::string& name, const AXValue& value,
                                     Events& out) {
  const pid_t pid = t.app->pid;
  Node& node = *t.node;
  if (t.isRoot()) {
    if (name == ax::Frontmost) {
      auto on = want<bool>(value, name, "flag");
      if (!on) return on.error();
      // False succeeds without effect: no other application is picked to take the front.
      return *on ? activate(pid, ActivateIgnoringOtherApps, out) : Expected<void>{};
    }
    if (name == ax::Hidden) {
      auto on = want<bool>(value, name, "flag");
      if (!on) return on.error();
      return hide(pid, *on, out);
    }
    // Only the type is checked here. The flag is stored by the shared assignment at the end, and
    // readAttribute answers false until then.
    if (name == ax::ManualAccessibility || name == ax::EnhancedUserInterface) {
      auto on = want<bool>(value, name, "flag");
      if (!on) return on.error();
    }
  } else if (node.window != 0) {
    Win& w = windows.at(node.window);
    if (name == ax::Position) {
      auto p = want<ScreenPoint>(value, name, "point");
      if (!p) return p.error();
      // A new position keeps the size: a 300 x 200 window at (10, 20) moved to (50, 60) is still
      // 300 x 200.
      moveTo(w, ScreenRect::make(*p, w.bounds.size()), out);
      return {};
    }
    if (name == ax::Size) {
      auto size = want<ScreenSize>(value, name, "size");
      if (!size) return size.error();
      if (size->width < 0 || size->height < 0)
        return axError(AXError::IllegalArgument, "negative size");
      moveTo(w, ScreenRect::make(w.bounds.origin(), *size), out);
      return {};
    }
    if (name == ax::Minimized) {
      auto on = want<bool>(value, name, "flag");
      if (!on) return on.error();
      return minimize(w, *on, out);
    }
    if (name == ax::Main || name == ax::Focused) {
      auto on = want<bool>(value, name, "flag");
      if (!on) return on.error();
      // Focus follows from the stacking order and is not stored per window, so there is no flag to
      // clear.
      if (!*on) return {};
      // Becomes the application's front window; other applications' windows
      // keep their places.
      auto before = focusSnapshot();
      // Removed before the search, so that the search finds another window of the application and
      // not this one. With the order A1, B1, A2, focusing A2 leaves A1, B1 and then gives A2, A1,
      // B1.
      std::erase(zOrder, w.number);
      auto first = std::find_if(zOrder.begin(), zOrder.end(),
                                [&](std::uint32_t n) { return windows.at(n).owner == pid; });
      zOrder.insert(first, w.number);
      reportFocusChanges(before, out);
      return {};
    }
    if (name == ax::Title) {
      auto text = want<std::string>(value, name, "text");
      if (!text) return text.error();
      // Writing the same title again posts nothing.
      if (w.title != *text) {
        w.title = *text;
        notify(pid, node.id, ax::TitleChangedNotification, out);
      }
      return {};
    }
  } else if (name == ax::Focused) {
    auto on = want<bool>(value, name, "flag");
    if (!on) return on.error();
    // Each application has one focused element, so setting it here takes the focus from the
    // previous one.
    if (*on && t.app->focusedElement != node.id) {
      t.app->focusedElement = node.id;
      notify(pid, node.id, ax::FocusedUIElementChangedNotification, out);
    } else if (!*on && t.app->focusedElement == node.id) {
      // Only the element that holds the focus can clear it. 0 means none, and readers then get the
      // focused window instead.
      t.app->focusedElement = 0;
    }
    return {};
  }
  node.attributes[name] = value;
  // Posted on every write, even when the value equals the old one.
  if (name == ax::Value) notify(pid, node.id, ax::ValueChangedNotification, out);
  if (name == ax::Title) notify(pid, node.id, ax::TitleChangedNotification, out);
  return {};
}

// A window accepts the raise action even when its action list lacks it. Other listed actions
// change nothing on the desktop and are only recorded.
Expected<void> State::perform(const Target& t, const std::string& action, Events& out) {
  const bool known =
      std::find(t.node->actions.begin(), t.node->actions.end(), action) != t.node->actions.end();
  if (t.node->window != 0 && action == ax::RaiseAction) {
    auto raised = raise(t.node->window, out);
    // Returning here keeps a failed raise out of the performed list.
    if (!raised) return raised;
  } else if (!known) {
    return axError(AXError::ActionUnsupported, action + " is not an action of this element");
  }
  performed.push_back(PerformedAction{handle(t.app->pid, t.node->id), action});
  return {};
}

Expected<void> SimulatedDesktop::axSetAttribute(const AXElement& element, const std::string& name,
                                                const AXValue& value) {
  return change([&](State& s, Events& out) -> Expected<void> {
    auto t = s.reach(element);
    if (!t) return t.error();
    // Comes after reach and before the write, so a read-only attribute gives NotSettable even when
    // the value also has the wrong type.
    if (!s.isSettable(*t, name)) return axError(AXError::NotSettable, name + " cannot be set");
    return s.writeAttribute(*t, name, value, out);
  });
}

Expected<void> SimulatedDesktop::axPerformAction(const AXElement& element,
                                                 const std::string& action) {
  return change([&](State& s, Events& out) -> Expected<void> {
    auto t = s.reach(element);
    if (!t) return t.error();
    return s.perform(*t, action, out);
  });
}

}  // namespace gp
