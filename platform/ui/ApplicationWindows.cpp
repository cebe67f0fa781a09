/*
 * Keeps the application's window list and moves active, key and main status between its windows.
 * When the key window is ordered out, or activation finds no visible key window,
 * chooseNextKeyWindow walks the window server's order and hands over through makeKey. Lookups by
 * position or order read the server's list and map its window numbers back to entries of windows_.
 */
#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/ToolTipController.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowDelegate.h"
#include "platform/ui/WindowServer.h"

namespace gp {

void Application::activate(bool) {
  if (!mayActivate_) return;
  // The server is asked even when the application already counts as active; only the steps after
  // it are skipped then.
  server().activateOwnApplication();
  if (active_) return;
  active_ = true;
  // Walking a copy keeps the iteration valid if one of these calls changes windows_.
  auto all = windows_;
  for (Window* w : all) {
    w->setHiddenForDeactivation(false);
    w->setApplicationActive(true);
  }
  if (!key_ || !key_->isVisible()) chooseNextKeyWindow(nullptr);
  if (delegate_) delegate_->applicationDidBecomeActive(*this);
}

void Application::deactivate() {
  if (!active_) return;
  server().deactivateOwnApplication();
  resignActive();
}

void Application::resignActive() {
  if (!active_) return;
  active_ = false;
  auto all = windows_;
  for (Window* w : all) {
    if (w->hidesOnDeactivate() && w->isVisible()) w->setHiddenForDeactivation(true);
    w->setApplicationActive(false);
  }
  if (delegate_) delegate_->applicationDidResignActive(*this);
}

std::vector<Window*> Application::orderedWindows() const {
  std::vector<Window*> out;
  pid_t own = server().ownPid();
  for (const auto& info : server().windows()) {
    if (info.ownerPid != own) continue;
    if (Window* w = windowWithNumber(info.number); w && w->isVisible()) out.push_back(w);
  }
  return out;
}

Application::WindowHit Application::windowAt(Point screen) const {
  WindowHit hit;
  auto primary = Screen::primary(server());
  double height = primary ? primary->frame().height() : 0;
  pid_t own = server().ownPid();
  for (const auto& info : server().windows()) {
    if (!info.onScreen || info.alpha <= 0) continue;
    if (!fromServerRect(info.bounds, height).contains(screen)) continue;
    // The first window that contains the point decides, so another process's window hides ours
    // below it.
    if (info.ownerPid != own) {
      hit.foreign = info;
      return hit;
    }
    Window* w = windowWithNumber(info.number);
    if (!w || w->ignoresMouseEvents()) continue;  // clicks go through to what lies below
    hit.ours = w;
    return hit;
  }
  return hit;
}

Window* Application::windowWithNumber(uint32_t number) const {
  // Zero never matches, even if a listed window reports it as its number.
  if (number == 0) return nullptr;
  for (Window* w : windows_)
    if (w->windowNumber() == number) return w;
  return nullptr;
}

void Application::addWindow(Window* w) { windows_.push_back(w); }

void Application::removeWindow(Window* w) {
  if (toolTips_) toolTips_->windowGone(*w);
  std::erase(windows_, w);
  if (key_ == w) key_ = nullptr;
  if (main_ == w) main_ = nullptr;
  // Aborting each unanswered session on this window lets its runModal return; otherwise that loop
  // would wait on a window that has left the list.
  for (auto& session : modal_)
    if (session.window == w && !session.response) {
      session.response = modalresponse::kAbort;
      loop().stopModal();
    }
  // Sessions that already have a response may still be on the stack, so their pointers are cleared
  // too.
  for (auto& session : modal_)
    if (session.window == w) session.window = nullptr;
}

void Application::makeKey(Window* w) {
  if (key_ == w) return;
  Window* old = key_;
  // key_ changes before anyone is told, so code called from here already finds the new key window.
  key_ = w;
  if (old) {
    old->syncKeyFlag();
    if (old->delegate()) old->delegate()->windowDidResignKey(*old);
  }
  if (w) {
    w->syncKeyFlag();
    if (active_) server().keyWindowDidChange(w->windowNumber());
    if (w->delegate()) w->delegate()->windowDidBecomeKey(*w);
    if (w->canBecomeMain()) makeMain(w);
  }
}

void Application::makeMain(Window* w) { main_ = w; }

void Application::chooseNextKeyWindow(Window* leaving) {
  // The key status passes to the frontmost window of ours that can take it.
  for (Window* w : orderedWindows())
    if (w != leaving && w->canBecomeKey()) {
      makeKey(w);
      return;
    }
  makeKey(nullptr);
}

void Application::windowDidOrderIn(Window&) {}

void Application::windowDidOrderOut(Window& w) {
  if (toolTips_) toolTips_->windowGone(w);
  if (key_ == &w) chooseNextKeyWindow(&w);
  if (main_ == &w) {
    main_ = nullptr;
    for (Window* other : orderedWindows())
      if (other != &w && other->canBecomeMain()) {
        main_ = other;
        break;
      }
  }
}

void Application::windowDidClose(Window& w) {
  if (!delegate_ || !w.hasStyle(windowstyle::kTitled)) return;
  // A visible titled window still in the list, w included, keeps the application running.
  for (Window* other : windows_)
    if (other->isVisible() && other->hasStyle(windowstyle::kTitled)) return;
  if (delegate_->applicationShouldTerminateAfterLastWindowClosed(*this)) terminate();
}

}  // namespace gp
