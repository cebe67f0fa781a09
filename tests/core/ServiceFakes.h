#pragma once
// Small stand-ins for the desktop services the attention helpers read: a
// workspace with a settable list of applications that notes what it is asked, a window list, an
// accessibility tree of windows with titles and numbers, and hot keys that a
// test can press.
#include <map>
#include <memory>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/system/Accessibility.h"
#include "platform/system/HotKeys.h"
#include "platform/system/WindowList.h"
#include "platform/system/Workspace.h"

namespace gp::test {

class FakeWorkspace final : public Workspace {
 public:
  std::vector<RunningApplication> runningApplications() const override {
    ++listings;
    return apps;
  }
  std::optional<RunningApplication> application(pid_t pid) const override {
    for (const auto& a : apps) {
      if (a.pid == pid) return a;
    }
    return std::nullopt;
  }
  std::optional<RunningApplication> frontmostApplication() const override {
    for (const auto& a : apps) {
      if (a.active) return a;
    }
    return std::nullopt;
  }
  Expected<void> activate(pid_t pid, std::uint32_t) override {
    did.push_back("activate " + std::to_string(pid));
    return {};
  }
  Expected<void> raiseWindow(std::uint32_t window) override {
    if (refuseRaise) return makeError("no window " + std::to_string(window));
    did.push_back("raise " + std::to_string(window));
    return {};
  }
  Expected<void> openURL(const std::string&) override { return {}; }
  Expected<void> open(const std::string& target, const std::string& desktopId) override {
    did.push_back("open " + target + " " + desktopId);
    return {};
  }
  Subscription observe(WorkspaceNotification::Kind, Observer) override { return {}; }

  std::vector<RunningApplication> apps;
  bool refuseRaise = false;
  std::vector<std::string> did;  // activations, raises and opens, as lines
  // Listings asked for: on a display each one reads every window.
  mutable int listings = 0;
};

class FakeWindowList final : public WindowList {
 public:
  std::vector<WindowInfo> windows(Option option) const override {
    options.push_back(option);
    return list;
  }
  std::vector<WindowInfo> list;
  mutable std::vector<Option> options;
};

// Elements are numbered; element 0 of a pid is its application.
class FakeAccessibility final : public Accessibility {
 public:
  struct Node {
    pid_t pid = 0;
    std::optional<std::string> title;       // none: reading it fails
    std::optional<std::uint32_t> number;    // none: no window number
    std::vector<int> windows;               // children under "AXWindows"
  };

  // Adds a window to `pid`'s application and returns its element id.
  int addWindow(pid_t pid, std::optional<std::string> title, std::optional<std::uint32_t> number) {
    int id = nextId++;
    nodes[id] = Node{pid, std::move(title), number, {}};
    app(pid).windows.push_back(id);
    return id;
  }
  Node& app(pid_t pid) {
    Node& n = nodes[-pid];
    n.pid = pid;
    return n;
  }
  AXElement element(int id) const { return AXElement(std::make_shared<Ref>(id, nodes.at(id).pid)); }

  bool isTrusted(bool) override { return trusted; }
  AXElement applicationElement(pid_t pid) const override {
    return AXElement(std::make_shared<Ref>(-pid, pid));
  }
  Expected<AXValue> attribute(const AXElement& e, const std::string& name) const override {
    ++reads;
    if (!trusted) return axError(AXError::APIDisabled, "not trusted");
    if (answersHere && !answersHere()) return notHere();
    const Node* n = find(e);
    if (!n) return axError(AXError::InvalidElement, "gone");
    if (name == "AXWindows" && !windowsFail.contains(n->pid)) {
      std::vector<AXElement> out;
      for (int id : n->windows) out.push_back(element(id));
      return AXValue(out);
    }
    if (name == "AXTitle" && n->title) return AXValue(*n->title);
    return axError(AXError::NoValue, name);
  }
  Expected<std::vector<std::string>> attributeNames(const AXElement&) const override {
    return std::vector<std::string>{};
  }
  Expected<bool> isAttributeSettable(const AXElement&, const std::string&) const override {
    return false;
  }
  Expected<void> setAttribute(const AXElement&, const std::string&, const AXValue&) override {
    return axError(AXError::NotSettable, "fake");
  }
  Expected<std::vector<std::string>> actionNames(const AXElement&) const override {
    return std::vector<std::string>{};
  }
  Expected<void> performAction(const AXElement&, const std::string&) override { return {}; }
  Expected<std::uint32_t> windowNumber(const AXElement& e) const override {
    if (answersHere && !answersHere()) return notHere();
    const Node* n = find(e);
    if (!n || !n->number) return axError(AXError::Failure, "no number");
    return *n->number;
  }
  Expected<void> setMessagingTimeout(const AXElement& e, double seconds) override {
    timeouts[static_cast<const Ref*>(e.ref())->id] = seconds;
    return {};
  }
  Expected<Subscription> observe(const AXElement&, const std::string&, Observer) override {
    return Subscription();
  }

  std::map<int, Node> nodes;
  std::set<pid_t> windowsFail;  // reading "AXWindows" of these applications fails
  std::map<int, double> timeouts;
  mutable int reads = 0;
  bool trusted = true;
  int nextId = 1;
  // When set, reads fail at once (CannotComplete) where it says false: the
  // accessibility bus is asked off the main thread only.
  std::function<bool()> answersHere;

 private:
  struct Ref final : AXElement::Ref {
    Ref(int i, pid_t p) : id(i), owner(p) {}
    bool equals(const AXElement::Ref& other) const override {
      auto* o = dynamic_cast<const Ref*>(&other);
      return o && o->id == id;
    }
    std::size_t hash() const override { return std::hash<int>()(id); }
    pid_t pid() const override { return owner; }
    int id;
    pid_t owner;
  };
  static Error notHere() { return axError(AXError::CannotComplete, "applications are not asked on the main thread"); }
  const Node* find(const AXElement& e) const {
    auto* ref = dynamic_cast<const Ref*>(e.ref());
    if (!ref) return nullptr;
    auto it = nodes.find(ref->id);
    return it == nodes.end() ? nullptr : &it->second;
  }
};

class FakeHotKeys final : public HotKeys {
 public:
  struct Registration {
    std::uint32_t keyCode, modifiers;
    std::function<void()> onPress;
  };
  Expected<HotKeyId> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                    std::function<void()> onPress) override {
    for (const auto& [id, r] : live) {
      if (r.keyCode == keyCode && r.modifiers == modifiers) return makeError("taken");
    }
    for (const auto& t : takenElsewhere) {
      if (t.first == keyCode && t.second == modifiers) return makeError("taken elsewhere");
    }
    live[next] = {keyCode, modifiers, std::move(onPress)};
    return next++;
  }
  Expected<HotKeyId> registerNamedHotKey(const HotKeyName& name, std::uint32_t keyCode, std::uint32_t modifiers,
                                         std::function<void()> onPress) override {
    auto id = registerHotKey(keyCode, modifiers, std::move(onPress));
    if (id) names[*id] = name.word;
    return id;
  }
  void unregisterHotKey(HotKeyId id) override { live.erase(id); }
  // Each call's ids, as a desktop that writes its settings once per call sees them.
  void unregisterHotKeys(const std::vector<HotKeyId>& ids) override {
    batches.push_back(ids);
    HotKeys::unregisterHotKeys(ids);
  }
  void onLateRefusal(std::function<void(HotKeyId)> fn) override { lateRefusal = std::move(fn); }

  // As a desktop that answers later: the registration of a combination ends
  // and the refusal is reported.
  void refuseLater(std::uint32_t keyCode, std::uint32_t modifiers) {
    for (auto it = live.begin(); it != live.end(); ++it) {
      if (it->second.keyCode != keyCode || it->second.modifiers != modifiers) continue;
      const HotKeyId id = it->first;
      live.erase(it);
      if (lateRefusal) lateRefusal(id);
      return;
    }
  }

  // Presses a combination; false when nothing is registered for it.
  bool press(std::uint32_t keyCode, std::uint32_t modifiers) {
    for (auto& [id, r] : live) {
      if (r.keyCode == keyCode && r.modifiers == modifiers) {
        r.onPress();
        return true;
      }
    }
    return false;
  }

  std::map<HotKeyId, Registration> live;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> takenElsewhere;
  std::map<HotKeyId, std::string> names;  // the words of named registrations
  std::function<void(HotKeyId)> lateRefusal;
  std::vector<std::vector<HotKeyId>> batches;
  HotKeyId next = 1;
};

}  // namespace gp::test
