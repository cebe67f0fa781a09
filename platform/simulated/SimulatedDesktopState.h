#pragma once
// The data of a SimulatedDesktop and the rules that keep it consistent; only
// the desktop's own .cpp files include this. Everything here runs under the
// desktop's lock, and what should be reported is appended to `Events`.
#include <map>
#include <set>
#include <type_traits>
#include <utility>

#include "platform/simulated/SimulatedDesktop.h"

namespace gp {

struct SimulatedDesktop::State {
  using NodeId = std::uint64_t;
  using Events = std::vector<Event>;

  struct Node {
    NodeId id = 0;
    pid_t pid = 0;
    NodeId parent = 0;  // 0 for an application's root
    std::vector<NodeId> children;
    std::uint32_t window = 0;  // the window a window element stands for
    std::string tag;
    std::map<std::string, AXValue> attributes;  // stored ones; computed ones are not here
    std::set<std::string> settable;
    std::vector<std::string> actions;
  };
  struct App {
    pid_t pid = 0;
    std::string desktopId, name, executablePath;
    bool hidden = false;
    double responseDelay = 0;
    bool lazyTree = false;
    NodeId root = 0;
    NodeId focusedElement = 0;  // 0: none set, the focused window stands in
  };
  struct Win {
    std::uint32_t number = 0;
    pid_t owner = 0;
    std::string title;
    ScreenRect bounds;
    int layer = 0;
    double alpha = 1;
    std::uint64_t space = 0;  // 0 with allSpaces
    bool allSpaces = false;
    bool minimized = false;
    bool fullScreen = false;
    bool orderedIn = true;
    bool desktopElement = false;
    bool accessible = true;
    bool numberReadable = true;
    NodeId node = 0;
  };
  struct Board {
    std::vector<std::pair<std::string, std::string>> items;  // type, bytes
    std::int64_t changeCount = 0;
  };
  // An element resolved to its application and node.
  struct Target {
    App* app = nullptr;
    Node* node = nullptr;
    bool isRoot() const { return node->id == app->root; }
  };

  explicit State(std::uint64_t serialNumber);

  std::uint64_t serial;
  std::map<pid_t, App> apps;
  std::vector<pid_t> launchOrder;
  std::map<std::uint32_t, Win> windows;
  std::vector<std::uint32_t> zOrder;  // front to back
  std::map<NodeId, Node> nodes;
  NodeId nextNode = 1;
  pid_t nextPid = 501;
  std::uint32_t nextWindow = 101;
  std::uint64_t nextSpace = 1;
  std::vector<sim::Display> displays;
  bool spacesAvailable = true;
  std::optional<pid_t> frontmost;
  std::vector<Activation> activations;
  std::map<std::string, sim::InstalledApplication> installed;

  bool trusted = true;
  std::size_t trustPrompts = 0;
  std::size_t axCalls = 0;
  std::map<std::pair<pid_t, NodeId>, double> timeouts;  // node 0: the application
  std::vector<PerformedAction> performed;

  ScreenPoint pointer{720, 450};
  double idleBase = 0;   // idle seconds when last set
  double idleSetAt = 0;  // clock reading then

  std::set<sim::HotKeyCombination> takenHotKeys;
  std::map<HotKeyId, sim::HotKeyCombination> hotKeys;
  HotKeyId nextHotKey = 1;

  std::vector<sim::ScriptRule> scriptRules;
  std::vector<std::string> scripts;
  std::vector<OpenRequest> opens;
  std::vector<std::string> soundNames;
  std::vector<PlayedSound> played;
  int beeps = 0;
  std::map<std::string, Board> pasteboards;

  // Displays and Spaces (SimulatedDesktop.cpp).
  Expected<void> replaceDisplays(std::vector<sim::Display> list, Events& out);
  const sim::Display* displayById(std::uint32_t id) const;
  const sim::Display* displayOwningSpace(std::uint64_t space) const;
  const sim::Display* displayAt(const ScreenRect& bounds) const;  // else the primary
  const sim::Display* displayOf(const Win& w) const;
  Expected<void> switchSpace(std::uint32_t displayId, std::uint64_t space, Events& out);

  // Applications (SimulatedDesktopApps.cpp).
  RunningApplication record(const App& app) const;
  Expected<pid_t> launch(sim::Application desc, Events& out);
  Expected<void> quit(pid_t pid, Events& out);
  Expected<void> activate(pid_t pid, std::uint32_t options, Events& out);
  void setFrontmost(std::optional<pid_t> pid, Events& out);
  void chooseFrontmostAfterLoss(Events& out);
  Expected<void> hide(pid_t pid, bool hidden, Events& out);

  // Windows (SimulatedDesktopWindows.cpp).
  Expected<std::uint32_t> addWindow(pid_t owner, sim::Window desc, Events& out);
  void removeWindow(std::uint32_t number, Events& out);
  Win* findWindow(std::uint32_t number);
  bool isOnScreen(const Win& w) const;
  std::optional<std::uint32_t> focusedWindowOf(pid_t pid) const;
  std::map<pid_t, std::optional<std::uint32_t>> focusSnapshot() const;
  void reportFocusChanges(const std::map<pid_t, std::optional<std::uint32_t>>& before, Events& out);
  void bringToFront(const std::vector<std::uint32_t>& numbers);  // in that order
  Expected<void> raise(std::uint32_t number, Events& out);
  Expected<void> minimize(Win& w, bool minimized, Events& out);
  void moveTo(Win& w, ScreenRect bounds, Events& out);
  WindowInfo info(const Win& w) const;
  // Where every window lies, in stacking order, and the displays: what the
  // window list's listeners are told about when it changes.
  std::vector<double> placement() const;

  // Trees (SimulatedDesktopTree.cpp).
  AXElement handle(pid_t pid, NodeId node) const;
  NodeId addNode(pid_t pid, NodeId parent, const sim::Element& desc);
  void removeNode(NodeId id, Events& out);
  Expected<Target> resolve(const AXElement& element);
  void notify(pid_t pid, NodeId node, const std::string& notification, Events& out);
  std::optional<NodeId> windowNodeAbove(const Node& node) const;
  bool treeUnlocked(const App& app) const;

  // The client side of accessibility (SimulatedDesktopAccess.cpp,
  // SimulatedDesktopAXWrite.cpp).
  Expected<Target> reach(const AXElement& element);  // trust, time-out, call count
  double timeoutFor(pid_t pid, NodeId node) const;
  Expected<AXValue> readAttribute(const Target& t, const std::string& name) const;
  std::vector<std::string> attributeNames(const Target& t) const;
  bool isSettable(const Target& t, const std::string& name) const;
  Expected<void> writeAttribute(const Target& t, const std::string& name, const AXValue& value,
                                Events& out);
  std::vector<std::string> actionNames(const Target& t) const;
  Expected<void> perform(const Target& t, const std::string& action, Events& out);
};

template <typename F>
auto SimulatedDesktop::change(F&& fn) {
  Events events;
  std::unique_lock lock(mutex_);
  // Only a change of placement tells the window list's listeners, so the
  // placement is taken only while there are some.
  const bool placementWatched = !windowListeners_.empty();
  std::vector<double> before;
  if (placementWatched) before = state_->placement();
  const auto tell = [&] {
    const bool moved = placementWatched && state_->placement() != before;
    lock.unlock();
    for (const auto& e : events) listeners_.callNow(e);
    if (moved) windowListeners_.callNow();
  };
  if constexpr (std::is_void_v<std::invoke_result_t<F, State&, Events&>>) {
    fn(*state_, events);
    tell();
  } else {
    auto result = fn(*state_, events);
    tell();
    return result;
  }
}

template <typename F>
auto SimulatedDesktop::read(F&& fn) const {
  std::lock_guard lock(mutex_);
  return fn(static_cast<const State&>(*state_));
}

}  // namespace gp
