/*
 * Shows, hides, closes and minimizes windows, and asks the application to make them key or main.
 * Showing and hiding pass through orderWindow to setOrderedIn, which flips orderedIn_, syncs the
 * server and then runs the application and controller hooks. Closing takes the same way out after
 * the delegate has been told. Minimizing keeps a flag of its own and leaves orderedIn_ as it was.
 */
#include "platform/foundation/ThreadChecks.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowDelegate.h"
#include "platform/ui/WindowServer.h"

namespace gp {

void Window::orderFront() { orderWindow(WindowOrderingMode::Above, 0); }

void Window::orderBack() { orderWindow(WindowOrderingMode::Below, 0); }

void Window::orderOut() { orderWindow(WindowOrderingMode::Out, 0); }

void Window::orderWindow(WindowOrderingMode mode, uint32_t relativeTo) {
  GP_CHECK_OWNER(thread_);
  if (mode == WindowOrderingMode::Out) {
    setOrderedIn(false);
    return;
  }
  closed_ = false;  // a closed window may be shown again
  // A number of 0 means the server has no window to place yet; the window is still marked as
  // ordered in below.
  if (number_)
    app_.server().orderWindow(number_, mode == WindowOrderingMode::Above ? ServerOrder::Above : ServerOrder::Below,
                              relativeTo == number_ ? 0 : relativeTo);
  setOrderedIn(true);
}

void Window::setOrderedIn(bool in) {
  // A repeated order still syncs the server but does not run the appear and disappear hooks again.
  if (in == orderedIn_) {
    syncServer();
    return;
  }
  orderedIn_ = in;
  syncServer();
  if (in) {
    updateIfNeeded();
    controllerWillAppear();
    app_.windowDidOrderIn(*this);
    didOrderIn();
  } else {
    // Nothing hovers in a window off the screen, nor when it shows again.
    pointerLeft();
    app_.windowDidOrderOut(*this);
    controllerDidDisappear();
    didOrderOut();
  }
}

void Window::setHiddenForDeactivation(bool hidden) {
  if (hidden == hiddenForDeactivation_) return;
  hiddenForDeactivation_ = hidden;
  syncServer();
}

bool Window::canBecomeKey() const { return hasStyle(windowstyle::kTitled); }

bool Window::canBecomeMain() const { return hasStyle(windowstyle::kTitled); }

bool Window::isKeyWindow() const { return app_.keyWindow() == this; }

bool Window::isMainWindow() const { return app_.mainWindow() == this; }

void Window::makeKeyWindow() {
  GP_CHECK_OWNER(thread_);
  if (!canBecomeKey()) return;
  app_.makeKey(this);
}

void Window::makeMainWindow() {
  if (!canBecomeMain()) return;
  app_.makeMain(this);
}

// Ordering comes first, so the window is in the list before it asks to be key. One that cannot
// become key still comes forward.
void Window::makeKeyAndOrderFront() {
  orderFront();
  makeKeyWindow();
}

void Window::performClose() {
  if (!hasStyle(windowstyle::kClosable)) return;
  if (delegate_ && !delegate_->windowShouldClose(*this)) return;
  close();
}

void Window::close() {
  GP_CHECK_OWNER(thread_);
  if (closed_) return;
  if (delegate_) delegate_->windowWillClose(*this);
  // Makes a second close() return early until orderWindow clears the flag by showing the window
  // again.
  closed_ = true;
  setOrderedIn(false);
  app_.windowDidClose(*this);
}

void Window::performMinimize() {
  if (!hasStyle(windowstyle::kMinimizable)) return;
  minimize();
}

void Window::minimize() {
  // A window that is not ordered in cannot be minimized. orderedIn_ stays true afterwards, so the
  // controller's disappear hook does not run here.
  if (minimized_ || !orderedIn_) return;
  minimized_ = true;
  syncServer();
  app_.windowDidOrderOut(*this);
  if (delegate_) delegate_->windowDidMinimize(*this);
}

void Window::unminimize() {
  if (!minimized_) return;
  // Cleared before orderFront, whose syncServer must already find the window no longer minimized.
  minimized_ = false;
  orderFront();
  if (delegate_) delegate_->windowDidUnminimize(*this);
}

}  // namespace gp
