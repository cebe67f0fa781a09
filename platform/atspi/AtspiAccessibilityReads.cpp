// The interface's attributes, read from the accessibility bus: roles, names,
// the DOM's id and classes from the object attributes, geometry, states,
// the tree, windows and the focused element.
#include <algorithm>
#include <chrono>
#include <sstream>

#include "platform/atspi/AtspiAccessibility.h"
#include "platform/atspi/AtspiElementRef.h"
#include "platform/atspi/AtspiProtocol.h"
#include "platform/foundation/MainLoop.h"
#include "platform/system/AXNames.h"

namespace gp {

using atspi::AtspiElementRef;
using atspi::ObjectRef;
using atspi::State;

namespace {

// Shared by the role mapping, the subrole, the window list and the climb to an element's window,
// so a role added here changes all four.
bool isWindowRole(const std::string& role) { return role == "frame" || role == "window" || role == "dialog"; }

// Roles other than the application's and the windows' pass through in the bus's own spelling:
// "frame" becomes the window role, "push button" stays "push button".
std::string roleOf(const std::string& role) {
  if (role == "application") return ax::ApplicationRole;
  if (isWindowRole(role)) return ax::WindowRole;
  return role;
}

// Splits at runs of white space, so "btn  primary " gives two words with no empty entry between
// them, and an empty text gives an empty list.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// A failed read keeps its own error and a missing key is NoValue; a key that is present with an
// empty value succeeds with the empty text.
Expected<std::string> attributeText(const Expected<std::map<std::string, std::string>>& attrs, const char* key) {
  if (!attrs) return attrs.error();
  auto it = attrs->find(key);
  if (it == attrs->end()) return axError(AXError::NoValue, std::string("no ") + key);
  return it->second;
}

}  // namespace

Expected<AXValue> AtspiAccessibility::attribute(const AXElement& element, const std::string& name) const {
  // On the main thread, only what the events said is answered.
  if (loop_.isMainThread() && name == ax::FocusedWindow) {
    // A miss is not an answer yet: it falls through to target(), as does any other attribute asked
    // for on the main thread.
    if (auto window = cache_.activeWindow(element.pid()))
      return AXValue(AXElement(std::make_shared<AtspiElementRef>(element.pid(), *window)));
  }
  auto t = target(element);
  if (!t) return t.error();
  return read(*t, name);
}

Expected<ScreenRect> AtspiAccessibility::frame(const AXElement& element) const {
  auto t = target(element);
  if (!t) return t.error();
  return frameOf(*t);
}

// With a scale of 2, extents of 200, 100, 800 x 600 pixels become 100, 50, 400 x 300 points. The
// division is in double, so odd pixels keep their half point.
Expected<ScreenRect> AtspiAccessibility::frameOf(const Target& t) const {
  auto r = reader();
  if (!r) return r.error();
  auto e = (*r)->extents(t.object, t.timeout);
  if (!e) return e.error();
  const double s = options_.scale;
  return ScreenRect{e->x / s, e->y / s, e->width / s, e->height / s};
}

// Takes the whole result of a lookup, so callers can pass one on unchecked. Lookups here report
// "none" as a success with an empty path, and this is where that turns into NoValue.
Expected<AXValue> AtspiAccessibility::elementValue(pid_t pid, const Expected<ObjectRef>& o) const {
  if (!o) return o.error();
  if (o->path.empty()) return axError(AXError::NoValue, "no such element");
  return AXValue(AXElement(std::make_shared<AtspiElementRef>(pid, *o)));
}

// Starts at the root object of the application's bus name, whatever object the target holds. It
// costs one call for the children and one for each child's role, each with its own time-out.
Expected<std::vector<ObjectRef>> AtspiAccessibility::windowsOf(const Target& app) const {
  auto r = reader();
  if (!r) return r.error();
  auto children = (*r)->children(ObjectRef{app.object.bus, atspi::kRootPath}, app.timeout);
  if (!children) return children.error();
  std::vector<ObjectRef> out;
  for (const ObjectRef& c : *children) {
    // A child whose role cannot be read is left out, so one window closing during the scan does
    // not fail the whole list.
    auto role = (*r)->roleName(c, app.timeout);
    if (role && isWindowRole(*role)) out.push_back(c);
  }
  return out;
}

Expected<ObjectRef> AtspiAccessibility::focusedWindow(const Target& app) const {
  auto r = reader();
  if (!r) return r.error();
  auto windows = windowsOf(app);
  if (!windows) return windows.error();
  // The remembered window counts only while it is still among the application's windows; one that
  // has closed since falls through to the scan of states.
  if (auto cached = cache_.activeWindow(app.pid)) {
    for (const ObjectRef& w : *windows) {
      if (w == *cached) return w;
    }
  }
  for (const ObjectRef& w : *windows) {
    auto states = (*r)->states(w, app.timeout);
    if (states && atspi::hasState(*states, State::Active)) {
      // Remembered so that the next lookup matches it above without reading any states.
      cache_.setActiveWindow(app.pid, w);
      return w;
    }
  }
  return ObjectRef{};
}

Expected<ObjectRef> AtspiAccessibility::focusedElement(const Target& app) const {
  auto r = reader();
  if (!r) return r.error();
  // The remembered element is asked again whether it has the focus, at the price of one read; if
  // it has lost it or no longer answers, the search below starts.
  if (auto cached = cache_.focused(app.pid)) {
    auto states = (*r)->states(*cached, app.timeout);
    if (states && atspi::hasState(*states, State::Focused)) return *cached;
  }
  // No event told us yet: look for it in the active window (else in every
  // window), through the elements on screen only, for as long as one read
  // may take.
  std::vector<ObjectRef> stack;
  auto active = focusedWindow(app);
  if (active && !active->path.empty()) {
    stack.push_back(*active);
  } else if (auto windows = windowsOf(app)) {
    // Pushed in reverse because the stack is popped from its end: the first window is searched
    // first.
    stack.assign(windows->rbegin(), windows->rend());
  }
  using Clock = std::chrono::steady_clock;
  // One budget for the whole search: a time-out of 0.1 s still gives 0.25 s, one of 1 s gives 1 s.
  // It is checked between elements, so the calls for the last element can run past it.
  const auto deadline = Clock::now() + std::chrono::duration<double>(std::max(app.timeout, 0.25));
  int read = 0;
  // The two limits end differently: running out of time is CannotComplete, while reaching the
  // element limit returns the empty reference, which elementValue() reports as NoValue.
  while (!stack.empty() && read < kFocusSearchLimit) {
    if (Clock::now() > deadline) return axError(AXError::CannotComplete, "the focused element was not found in time");
    ObjectRef o = std::move(stack.back());
    stack.pop_back();
    ++read;
    auto states = (*r)->states(o, app.timeout);
    if (!states) continue;
    // Tested before Showing, so a focused element is found even when it does not report itself as
    // showing.
    if (atspi::hasState(*states, State::Focused)) {
      cache_.setFocused(app.pid, o);
      return o;
    }
    // Leaves out the element's whole subtree, which keeps the search from spending its reads on
    // hidden content.
    if (!atspi::hasState(*states, State::Showing)) continue;
    auto children = (*r)->children(o, app.timeout);
    if (!children) continue;
    // Reversed again to keep the tree's order: of children a and b, a is popped next, and its
    // descendants come before b.
    stack.insert(stack.end(), children->rbegin(), children->rend());
  }
  return ObjectRef{};
}

// Each group of names returns from its own branch, and a name that matches none ends as
// AttributeUnsupported. Values are asked of the bus at each call; just the focus lookups use the
// cache.
Expected<AXValue> AtspiAccessibility::read(const Target& t, const std::string& name) const {
  auto r = reader();
  if (!r) return r.error();
  atspi::AtspiReader& bus = **r;
  const ObjectRef& o = t.object;
  if (name == ax::Role || name == ax::Subrole) {
    auto role = bus.roleName(o, t.timeout);
    if (!role) return role.error();
    if (name == ax::Role) return AXValue(roleOf(*role));
    // Has to come before the window test, which accepts "dialog" too and would call it a standard
    // window.
    if (*role == "dialog") return AXValue(std::string(ax::DialogSubrole));
    if (isWindowRole(*role)) return AXValue(std::string(ax::StandardWindowSubrole));
    return axError(AXError::NoValue, "no subrole");
  }
  if (name == ax::Title) {
    auto text = bus.text(o, "Name", t.timeout);
    if (!text) return text.error();
    return AXValue(*text);
  }
  if (name == ax::Description) {
    // Web pages put a control's label (aria-label) in its name.
    auto text = bus.text(o, "Name", t.timeout);
    // The second call is made only when the name was read and is empty; a failed read of the name
    // returns its error at once.
    if (text && text->empty()) text = bus.text(o, "Description", t.timeout);
    if (!text) return text.error();
    return AXValue(*text);
  }
  if (name == ax::Identifier || name == ax::DOMIdentifier) {
    auto id = attributeText(bus.attributes(o, t.timeout), "id");
    if (!id) return id.error();
    return AXValue(*id);
  }
  if (name == ax::DOMClassList) {
    auto classes = attributeText(bus.attributes(o, t.timeout), "class");
    if (!classes) return classes.error();
    return AXValue(words(*classes));
  }
  if (name == ax::Position || name == ax::Size || name == ax::Frame) {
    auto frame = frameOf(t);
    if (!frame) return frame.error();
    if (name == ax::Position) return AXValue(ScreenPoint{frame->x, frame->y});
    if (name == ax::Size) return AXValue(ScreenSize{frame->width, frame->height});
    return AXValue(*frame);
  }
  if (name == ax::Focused || name == ax::Enabled || name == ax::Minimized || name == ax::Main) {
    auto states = bus.states(o, t.timeout);
    if (!states) return states.error();
    // The last case stands for Minimized because the condition above lets just four names in. A
    // fifth name added there needs its own case here, or it would answer Iconified.
    const State s = name == ax::Focused   ? State::Focused
                    : name == ax::Enabled ? State::Enabled
                    : name == ax::Main    ? State::Active
                                          : State::Iconified;
    return AXValue(atspi::hasState(*states, s));
  }
  if (name == ax::Parent) return elementValue(t.pid, bus.parent(o, t.timeout));
  if (name == ax::Children) {
    auto children = bus.children(o, t.timeout);
    if (!children) return children.error();
    std::vector<AXElement> out;
    for (const ObjectRef& c : *children) out.emplace_back(std::make_shared<AtspiElementRef>(t.pid, c));
    return AXValue(std::move(out));
  }
  if (name == ax::Window) {
    // The climb starts at the element itself, so a window is its own window, and a dialog inside a
    // frame answers the dialog. The depth limit ends the climb if parents form a loop; at the top
    // of the tree parent() gives an empty path, which ends it too.
    ObjectRef current = o;
    for (int depth = 0; depth < 64 && !current.path.empty(); ++depth) {
      auto role = bus.roleName(current, t.timeout);
      if (!role) return role.error();
      if (isWindowRole(*role)) return elementValue(t.pid, current);
      auto up = bus.parent(current, t.timeout);
      if (!up) return up.error();
      current = *up;
    }
    return axError(AXError::NoValue, "not inside a window");
  }
  if (name == ax::Windows) {
    auto windows = windowsOf(t);
    if (!windows) return windows.error();
    std::vector<AXElement> out;
    for (const ObjectRef& w : *windows) out.emplace_back(std::make_shared<AtspiElementRef>(t.pid, w));
    return AXValue(std::move(out));
  }
  if (name == ax::FocusedWindow) return elementValue(t.pid, focusedWindow(t));
  if (name == ax::MainWindow) {
    auto focused = focusedWindow(t);
    // With no active window, or when looking for one failed, the first window in the application's
    // order stands in.
    if (focused && !focused->path.empty()) return elementValue(t.pid, focused);
    auto windows = windowsOf(t);
    if (!windows) return windows.error();
    if (windows->empty()) return axError(AXError::NoValue, "no window");
    return elementValue(t.pid, windows->front());
  }
  if (name == ax::FocusedUIElement) return elementValue(t.pid, focusedElement(t));
  return axError(AXError::AttributeUnsupported, name + " is not read over the accessibility bus");
}

}  // namespace gp
