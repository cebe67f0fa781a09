/*
 * Turns window-server calls into operations on a shared SimulatedDesktop, and remembers the state
 * last asked for under each window number. Creating a window records that state, updating compares
 * against it and sends on just the differences, and destroying forgets it. Activation notes who
 * was in front so that deactivation can hand the front back.
 */
#pragma once
// Our windows in a simulated desktop's window list: the window server the
// application object uses, over SimulatedDesktop. Header-only so the tools
// (which link every floor) can use it; the app's entry wants the same.
//
// The desktop cannot change a window's layer or alpha in place, so such a
// change re-adds the window under the same number at the same place in the
// stacking order.
#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "platform/desktop/SimulatedDesktop.h"
#include "platform/desktop/SimulatedScreens.h"
#include "platform/ui/WindowServer.h"

namespace gp {

class DesktopWindowServer final : public WindowServer {
 public:
  // Registers our application in the desktop unless `pid` is already running there.
  DesktopWindowServer(std::shared_ptr<SimulatedDesktop> desktop, pid_t pid, std::string name,
                      std::string bundleIdentifier)
      : desktop_(std::move(desktop)), screens_(desktop_) {
    // The desktop may hand back another pid than the one asked for; pid_ takes the returned one,
    // and keeps the requested one if adding fails.
    if (!desktop_->application(pid)) {
      sim::Application app;
      app.pid = pid;
      app.name = std::move(name);
      app.bundleIdentifier = std::move(bundleIdentifier);
      if (auto added = desktop_->addApplication(app)) pid = *added;
    }
    pid_ = pid;
  }

  pid_t ownPid() const override { return pid_; }
  std::vector<ScreenInfo> screens() const override { return screens_.screens(); }
  ScreenPoint pointerLocation() const override { return screens_.pointerLocation(); }
  // Flips y against the primary screen's height: on a screen 900 high, y 100 becomes 800.
  void movePointer(ScreenPoint p) override { desktop_->movePointer({p.x, primaryHeight() - p.y}); }
  std::vector<WindowInfo> windows() const override { return desktop_->windowList(WindowList::Option::All); }

  Expected<uint32_t> createWindow(const ServerWindowState& state) override {
    auto number = desktop_->addWindow(pid_, describe(0, state));
    if (!number) return number.error();
    states_[*number] = state;
    return *number;
  }

  void updateWindow(uint32_t number, const ServerWindowState& state) override {
    auto it = states_.find(number);
    // A number not created here, or already destroyed, is ignored, as is an unchanged state.
    if (it == states_.end() || it->second == state) return;
    ServerWindowState old = it->second;
    it->second = state;
    if (old.layer != state.layer || old.alpha != state.alpha || old.allSpaces != state.allSpaces) {
      // Read before the close, while the number still has its place. describe() carries the title,
      // bounds and visibility too, so nothing is left to send after the re-add.
      auto order = desktop_->windowOrder();
      (void)desktop_->closeWindow(number);
      (void)desktop_->addWindow(pid_, describe(number, state));
      desktop_->setWindowOrder(order);
      return;
    }
    if (old.bounds != state.bounds) (void)desktop_->setWindowBounds(number, state.bounds);
    if (old.title != state.title) (void)desktop_->setWindowTitle(number, state.title);
    if (old.orderedIn != state.orderedIn) (void)desktop_->setWindowOrderedIn(number, state.orderedIn);
  }

  void destroyWindow(uint32_t number) override {
    states_.erase(number);
    (void)desktop_->closeWindow(number);
  }

  void orderWindow(uint32_t number, ServerOrder place, uint32_t relativeTo) override {
    auto order = desktop_->windowOrder();
    // Taken out before the search, so the iterator stays valid for the insert. The list runs front
    // to back: from {5, 7, 9}, placing 9 above 7 gives {5, 9, 7}.
    std::erase(order, number);
    auto rel = std::find(order.begin(), order.end(), relativeTo);
    // With no window to relate to, or one not in the list, the window goes to the very front or
    // back.
    if (relativeTo == 0 || rel == order.end())
      place == ServerOrder::Above ? order.insert(order.begin(), number) : order.insert(order.end(), number);
    else
      order.insert(place == ServerOrder::Above ? rel : rel + 1, number);
    desktop_->setWindowOrder(order);
  }

  std::optional<pid_t> frontmostPid() const override { return desktop_->frontmost(); }
  void activateOwnApplication() override {
    auto front = desktop_->frontmost();
    // Returning here keeps a second activation from recording ourselves as the previous
    // application.
    if (front == pid_) return;
    previous_ = front;
    (void)desktop_->setFrontmost(pid_);
  }
  void deactivateOwnApplication() override {
    // If another application has come forward meanwhile, it keeps the front.
    if (desktop_->frontmost() == pid_) (void)desktop_->setFrontmost(previous_);
  }
  void raiseForeignWindow(uint32_t number) override { (void)desktop_->raiseWindow(number); }

 private:
  double primaryHeight() const {
    auto all = screens_.screens();
    return all.empty() ? 0 : all.front().frame.height;
  }
  static sim::Window describe(uint32_t number, const ServerWindowState& state) {
    sim::Window w;
    w.number = number;
    w.title = state.title;
    w.bounds = state.bounds;
    w.layer = state.layer;
    w.alpha = state.alpha;
    w.orderedIn = state.orderedIn;
    w.allSpaces = state.allSpaces;
    return w;
  }

  // Must stay declared before screens_, which is constructed from it.
  std::shared_ptr<SimulatedDesktop> desktop_;
  SimulatedScreens screens_;
  pid_t pid_ = 0;
  std::optional<pid_t> previous_;
  std::map<uint32_t, ServerWindowState> states_;
};

}  // namespace gp
