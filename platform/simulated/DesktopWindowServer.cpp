/*
 * Carries out window server calls on a shared simulated desktop, where our application is
 * registered under pid_. states_ keeps the last state given for each window created here; updates
 * are compared with it so that only differences reach the desktop, and it tells our windows from
 * those of others. Activation records who was in front so that deactivation can give the front
 * back.
 */
#include "platform/simulated/DesktopWindowServer.h"

#include <algorithm>

#include "platform/ui/StackingOrder.h"

namespace gp {

DesktopWindowServer::DesktopWindowServer(std::shared_ptr<SimulatedDesktop> desktop, pid_t pid, std::string name,
                                         std::string desktopId)
    : desktop_(std::move(desktop)), screens_(desktop_) {
  if (!desktop_->application(pid)) {
    sim::Application app;
    app.pid = pid;
    app.name = std::move(name);
    app.desktopId = std::move(desktopId);
    // The desktop may choose the pid itself, as for pid 0, so the one it returns replaces the one
    // asked for.
    if (auto added = desktop_->addApplication(app)) pid = *added;
  }
  pid_ = pid;
}

double DesktopWindowServer::primaryHeight() const {
  auto all = screens_.screens();
  return all.empty() ? 0 : all.front().frame.height;
}

// Flips y against the height of the first screen: at a height of 900, y 100 becomes 800.
void DesktopWindowServer::movePointer(ScreenPoint p) {
  // The desktop keeps the pointer in window-server coordinates.
  desktop_->movePointer({p.x, primaryHeight() - p.y});
}

std::vector<WindowInfo> DesktopWindowServer::windows() const {
  return desktop_->windowList(WindowList::Option::All);
}

Expected<uint32_t> DesktopWindowServer::createWindow(const ServerWindowState& state) {
  sim::Window w;
  w.title = state.title;
  w.bounds = state.bounds;
  w.layer = state.layer;
  w.alpha = state.alpha;
  w.orderedIn = state.orderedIn;
  w.allSpaces = state.allSpaces;
  auto number = desktop_->addWindow(pid_, std::move(w));
  if (!number) return number.error();
  // Recorded only after the desktop accepted the window, so a failed creation leaves no entry
  // behind.
  states_[*number] = state;
  return *number;
}

void DesktopWindowServer::updateWindow(uint32_t number, const ServerWindowState& state) {
  auto it = states_.find(number);
  if (it == states_.end() || it->second == state) return;
  // A copy is needed because the entry is overwritten before the fields are compared.
  ServerWindowState old = it->second;
  it->second = state;
  // Each change in place, so the window keeps its number, its place in the
  // stacking order and its accessibility element.
  if (old.bounds != state.bounds) (void)desktop_->setWindowBounds(number, state.bounds);
  if (old.title != state.title) (void)desktop_->setWindowTitle(number, state.title);
  if (old.layer != state.layer) (void)desktop_->setWindowLayer(number, state.layer);
  if (old.alpha != state.alpha) (void)desktop_->setWindowAlpha(number, state.alpha);
  if (old.allSpaces != state.allSpaces) (void)desktop_->setWindowAllSpaces(number, state.allSpaces);
  if (old.orderedIn != state.orderedIn) (void)desktop_->setWindowOrderedIn(number, state.orderedIn);
}

void DesktopWindowServer::destroyWindow(uint32_t number) {
  if (!states_.erase(number)) return;  // never another application's window
  (void)desktop_->closeWindow(number);
}

void DesktopWindowServer::orderWindow(uint32_t number, ServerOrder place, uint32_t relativeTo) {
  auto order = desktop_->windowOrder();
  placeInStackingOrder(order, number, place, relativeTo);
  desktop_->setWindowOrder(order);
}

void DesktopWindowServer::activateOwnApplication() {
  auto front = desktop_->frontmost();
  // Returning here keeps previous_ from being replaced by our own pid, which would make
  // deactivation hand the front to ourselves.
  if (front == pid_) return;
  previous_ = front;
  (void)desktop_->setFrontmost(pid_);
}

void DesktopWindowServer::deactivateOwnApplication() {
  // If another application has come to the front meanwhile, it stays there.
  if (desktop_->frontmost() == pid_) (void)desktop_->setFrontmost(previous_);
}

void DesktopWindowServer::raiseForeignWindow(uint32_t number) { (void)desktop_->raiseWindow(number); }

}  // namespace gp
