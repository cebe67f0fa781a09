// The applications' accessibility trees: nodes, handles, and the changes an
// application makes to its own tree.
#include <algorithm>

#include "platform/simulated/SimulatedDesktop.h"
#include "platform/simulated/SimulatedDesktopState.h"
#include "platform/simulated/SimulatedElement.h"
#include "platform/system/Accessibility.h"
#include "platform/system/AXNames.h"

namespace gp {

using State = SimulatedDesktop::State;

// The root is turned into node 0, so the application element has one form however it was reached.
// Handles hold ids rather than pointers and may outlive their element; resolve looks them up anew
// on each use.
AXElement State::handle(pid_t pid, NodeId node) const {
  auto app = apps.find(pid);
  if (app != apps.end() && app->second.root == node) node = 0;
  return AXElement(std::make_shared<SimulatedElementRef>(serial, pid, node));
}

// Adds the element and then its subtree, parent before children. The application must already be
// in apps if any element is focused, and a nonzero parent must exist, or the lookups throw.
State::NodeId State::addNode(pid_t pid, NodeId parent, const sim::Element& desc) {
  Node n;
  n.id = nextNode++;
  n.pid = pid;
  n.parent = parent;
  n.tag = desc.tag;
  n.attributes[ax::Role] = desc.role;
  auto put = [&](const char* name, const std::string& text) {
    // An empty text is left out, so the attribute is absent rather than present and empty.
    if (!text.empty()) n.attributes[name] = text;
  };
  put(ax::Subrole, desc.subrole);
  put(ax::Title, desc.title);
  put(ax::Identifier, desc.identifier);
  put(ax::Description, desc.description);
  if (desc.value) n.attributes[ax::Value] = *desc.value;
  if (desc.frame) {
    n.attributes[ax::Position] = desc.frame->origin();
    n.attributes[ax::Size] = desc.frame->size();
  }
  if (!desc.classes.empty()) n.attributes[ax::DOMClassList] = desc.classes;
  // Applied after the named fields, so an entry here wins over the title, value or frame given
  // above.
  for (const auto& [name, value] : desc.attributes) n.attributes[name] = value;
  n.settable = desc.settable;
  n.actions = desc.actions;
  const NodeId id = n.id;
  // Stored before the children are added, since each child enters itself in its parent's list
  // through nodes. The id was copied out because n is moved from.
  nodes[id] = std::move(n);
  if (parent != 0) nodes.at(parent).children.push_back(id);
  // If several elements are marked as focused, the last one visited wins: a child over its parent,
  // a later sibling over an earlier one.
  if (desc.focused) apps.at(pid).focusedElement = id;
  for (const auto& child : desc.children) addNode(pid, id, child);
  return id;
}

// Works from the leaves up, so a group holding a button reports the button destroyed first and
// then the group. An unknown id does nothing.
void State::removeNode(NodeId id, Events& out) {
  auto it = nodes.find(id);
  if (it == nodes.end()) return;
  // A copy, because each child erases itself from the parent's list during the loop.
  const auto children = it->second.children;
  for (auto child : children) removeNode(child, out);
  const Node& n = nodes.at(id);
  notify(n.pid, id, ax::ElementDestroyedNotification, out);
  if (n.parent != 0) {
    if (auto parent = nodes.find(n.parent); parent != nodes.end())
      std::erase(parent->second.children, id);
  }
  if (auto app = apps.find(n.pid); app != apps.end() && app->second.focusedElement == id) {
    // Falls back to 0 so that the application does not keep pointing at a removed node.
    app->second.focusedElement = 0;
  }
  // Must precede the erase below, as n refers into the node being erased.
  timeouts.erase({n.pid, id});
  nodes.erase(id);
}

// The pointers in the Target stay valid while other entries are added, but not once this node or
// application is removed, so use them only within the same change.
Expected<State::Target> State::resolve(const AXElement& element) {
  if (element.isNull()) return axError(AXError::IllegalArgument, "no element");
  auto* ref = dynamic_cast<const SimulatedElementRef*>(element.ref());
  if (!ref || ref->desktop() != serial) {
    return axError(AXError::IllegalArgument, "the element belongs to another desktop");
  }
  auto app = apps.find(ref->pid());
  if (app == apps.end()) {
    return axError(AXError::InvalidElement,
                   "no application with pid " + std::to_string(ref->pid()));
  }
  // Node 0 follows the application's current root. An application handle kept across a quit thus
  // works again if the same pid is launched anew, whereas a handle to an ordinary element reports
  // that it is gone.
  const NodeId id = ref->node() == 0 ? app->second.root : ref->node();
  auto node = nodes.find(id);
  // The pid is compared too, so a handle cannot reach a node of another application.
  if (node == nodes.end() || node->second.pid != ref->pid()) {
    return axError(AXError::InvalidElement, "the element is gone");
  }
  return Target{&app->second, &node->second};
}

void State::notify(pid_t pid, NodeId node, const std::string& notification, Events& out) {
  // Only queued here. By the time listeners receive it the element may be gone, as with destroyed
  // notifications, whose handle no longer resolves.
  Event e{Event::Kind::AccessibilityNotification, pid};
  e.element = handle(pid, node);
  e.notification = notification;
  out.push_back(std::move(e));
}

// Starts at the node itself, so a window element answers with its own id.
std::optional<State::NodeId> State::windowNodeAbove(const Node& node) const {
  for (const Node* n = &node; n;) {
    if (n->window != 0) return n->id;
    // A root's parent is 0, which no node has because ids start at 1; the climb ends there with
    // nullopt.
    auto parent = nodes.find(n->parent);
    n = parent == nodes.end() ? nullptr : &parent->second;
  }
  return std::nullopt;
}

// A lazy tree opens while either of two attributes stored on its root is true. Setting it back to
// false closes the tree again unless the other is true.
bool State::treeUnlocked(const App& app) const {
  if (!app.lazyTree) return true;
  const auto& attrs = nodes.at(app.root).attributes;
  for (const char* name : {ax::ManualAccessibility, ax::EnhancedUserInterface}) {
    auto it = attrs.find(name);
    // A value of another type, such as a number or text, does not count as true.
    if (it != attrs.end() && std::get_if<bool>(&it->second) && std::get<bool>(it->second))
      return true;
  }
  return false;
}

// Public side -----------------------------------------------------------------

AXElement SimulatedDesktop::applicationElement(pid_t pid) const {
  return read([&](const State& s) {
    // The pid is not checked, so a handle can be had for an application that is not running; using
    // it fails later in resolve.
    return AXElement(std::make_shared<SimulatedElementRef>(s.serial, pid, 0));
  });
}

AXElement SimulatedDesktop::windowElement(std::uint32_t number) const {
  return read([&](const State& s) {
    auto it = s.windows.find(number);
    if (it == s.windows.end()) return AXElement();
    return s.handle(it->second.owner, it->second.node);
  });
}

AXElement SimulatedDesktop::taggedElement(const std::string& tag) const {
  return read([&](const State& s) {
    // Untagged nodes have an empty tag, so without this an empty request would return the first of
    // them.
    if (tag.empty()) return AXElement();
    // Nodes are visited by ascending id, so of several with the same tag the one added first is
    // returned.
    for (const auto& [id, node] : s.nodes) {
      if (node.tag == tag) return s.handle(node.pid, id);
    }
    return AXElement();
  });
}

// The description may hold a whole subtree, and the handle returned is for its top element. No
// event is queued for the addition.
Expected<AXElement> SimulatedDesktop::addElement(const AXElement& parent, sim::Element desc) {
  return change([&](State& s, Events&) -> Expected<AXElement> {
    auto t = s.resolve(parent);
    if (!t) return t.error();
    auto id = s.addNode(t->app->pid, t->node->id, desc);
    return s.handle(t->app->pid, id);
  });
}

Expected<void> SimulatedDesktop::removeElement(const AXElement& element) {
  return change([&](State& s, Events& out) -> Expected<void> {
    auto t = s.resolve(element);
    if (!t) return t.error();
    // The root and window nodes are refused because App::root and Win::node refer to them;
    // removing only the node would leave those ids dangling.
    if (t->isRoot()) return makeError("an application element goes with quitApplication");
    if (t->node->window != 0) return makeError("a window element goes with closeWindow");
    s.removeNode(t->node->id, out);
    return {};
  });
}

Expected<void> SimulatedDesktop::setElementAttribute(const AXElement& element,
                                                     const std::string& name, AXValue value) {
  return change([&](State& s, Events& out) -> Expected<void> {
    // Uses resolve, which looks at neither trust nor time-outs and does not raise the call count:
    // this is the application changing its own tree, not a client asking.
    auto t = s.resolve(element);
    if (!t) return t.error();
    return s.writeAttribute(*t, name, value, out);
  });
}

Expected<void> SimulatedDesktop::focusElement(const AXElement& element) {
  return setElementAttribute(element, ax::Focused, true);
}

std::vector<SimulatedDesktop::PerformedAction> SimulatedDesktop::performedActions() const {
  return read([](const State& s) { return s.performed; });
}

double SimulatedDesktop::messagingTimeout(const AXElement& element) const {
  return read([&](const State& s) {
    auto* ref = dynamic_cast<const SimulatedElementRef*>(element.ref());
    // A null element, or one that is not from a simulated desktop, gets the default.
    if (!ref) return kDefaultMessagingTimeout;
    return s.timeoutFor(ref->pid(), ref->node());
  });
}

std::size_t SimulatedDesktop::accessibilityCalls() const {
  return read([](const State& s) { return s.axCalls; });
}

void SimulatedDesktop::setTrusted(bool trusted) {
  change([&](State& s, Events&) { s.trusted = trusted; });
}

Expected<void> SimulatedDesktop::setResponseDelay(pid_t pid, double seconds) {
  // The negated comparison refuses NaN along with negative values.
  if (!(seconds >= 0)) return makeError("a response delay must not be negative");
  bool found = false;
  change([&](State& s, Events&) {
    auto app = s.apps.find(pid);
    if (app == s.apps.end()) return;
    app->second.responseDelay = seconds;
    // Carried out by reference because the lambda returns nothing; change has run it to the end by
    // the time found is read.
    found = true;
  });
  if (!found) return makeError("no application with pid " + std::to_string(pid));
  return {};
}

bool SimulatedDesktop::trusted() const {
  return read([](const State& s) { return s.trusted; });
}

std::size_t SimulatedDesktop::trustPrompts() const {
  return read([](const State& s) { return s.trustPrompts; });
}

}  // namespace gp
