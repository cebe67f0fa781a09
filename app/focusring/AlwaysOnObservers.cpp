// What the always-on rings watch while they are on: the activation of
// applications and Space changes (the workspace), the front editor's keyboard
// focus, and its focused window, whose moves, resizes and minimisation
// hide the rings until the layout settles (kLayoutSettle) after the last event. A
// focus change settles the same way without hiding first: the extension has
// then had time to report the newly focused terminal, and a terminal the
// rings' panel does not hold has that panel walked anew. A focus outside the
// terminals leaves the rings as they are. Main thread.
#include "app/core/model/EditorApp.h"
#include "app/focusring/AlwaysOnRings.h"
#include "app/focusring/PaneLocator.h"
#include "platform/system/AXNames.h"
#include "platform/system/Accessibility.h"
#include "platform/system/Workspace.h"

namespace gp {

namespace {

// The window notifications, in the order they are registered.
constexpr const char* kWindowNotifications[] = {ax::ResizedNotification, ax::MovedNotification,
                                                ax::WindowMinimizedNotification,
                                                ax::WindowUnminimizedNotification};

}  // namespace

void AlwaysOnRings::installObservers() {
  alwaysOnObservers_.push_back(services_.workspace.observe(
      WorkspaceNotification::Kind::DidActivateApplication,
      weak_.bind([](AlwaysOnRings& rings, const WorkspaceNotification& n) {
        const bool editor = n.application && !n.application->desktopId.empty() &&
                            editorAppFromRawValue(n.application->desktopId).has_value();
        rings.noteEditorInFront(editor);
        if (editor) {
          rings.kickRescan();
        } else {
          rings.hideAllOverlays();
        }
      })));
  alwaysOnObservers_.push_back(services_.workspace.observe(
      WorkspaceNotification::Kind::ActiveSpaceDidChange,
      weak_.bind([](AlwaysOnRings& rings, const WorkspaceNotification&) { rings.kickRescan(); })));
}

void AlwaysOnRings::observeEditor() {
  const std::optional<RunningApplication> editor = activeEditorOf(services_.workspace);
  if (!editor) return;
  if (editor->pid == observerPid_ && axObserver_.isActive()) {
    refreshObservedWindow();
    return;
  }
  removeResizeObserver();
  const AXElement app = services_.accessibility.applicationElement(editor->pid);
  auto observer = services_.accessibility.observe(
      app, ax::FocusedWindowChangedNotification,
      weak_.bind([](AlwaysOnRings& rings, const AXElement&, const std::string& notification) {
        rings.onEditorNotification(notification);
      }));
  // Without an observer the rings follow windows at the refreshes' scans;
  // the next refresh tries again.
  if (!observer.ok()) return;
  axObserver_ = std::move(*observer);
  observerPid_ = editor->pid;
  // Without it, focus leaving the terminals is seen at the next refresh scan.
  auto focus = services_.accessibility.observe(
      app, ax::FocusedUIElementChangedNotification,
      weak_.bind([](AlwaysOnRings& rings, const AXElement&, const std::string& notification) {
        rings.onEditorNotification(notification);
      }));
  if (focus.ok()) focusObserver_ = std::move(*focus);
  refreshObservedWindow();
}

void AlwaysOnRings::refreshObservedWindow() {
  if (!axObserver_.isActive() || observerPid_ <= 0) return;
  const AXElement app = services_.accessibility.applicationElement(observerPid_);
  // A refused time-out leaves the default one; the read below then fails or
  // answers all the same.
  (void)services_.accessibility.setMessagingTimeout(app, PaneLocator::kQuickTimeout);
  auto window = services_.accessibility.elementAttribute(app, ax::FocusedWindow);
  if (!window.ok() || window->isNull() || *window == observedWindow_) return;
  windowObservers_.clear();
  // Moves and resizes not announced by the editor would cost a watch of the
  // window list; the panes' own watch (AlwaysOnFollow.cpp) sees them anyway.
  const bool moves = services_.accessibility.announcesWindowMoves();
  for (const char* notification : kWindowNotifications) {
    const std::string_view which = notification;
    if (!moves && (which == ax::MovedNotification || which == ax::ResizedNotification)) continue;
    auto sub = services_.accessibility.observe(
        *window, notification, weak_.bind([](AlwaysOnRings& rings, const AXElement&, const std::string& name) {
          rings.onEditorNotification(name);
        }));
    if (sub.ok()) windowObservers_.push_back(std::move(*sub));
  }
  observedWindow_ = *window;
}

void AlwaysOnRings::removeResizeObserver() {
  axObserver_.cancel();
  focusObserver_.cancel();
  windowObservers_.clear();
  observedWindow_ = AXElement();
  observerPid_ = 0;
  layoutDebounce_.invalidate();
}

void AlwaysOnRings::onEditorNotification(const std::string& notification) {
  if (!enabled()) return;
  if (notification == ax::WindowMinimizedNotification) {
    hideAllOverlays();
  } else if (notification == ax::FocusedWindowChangedNotification) {
    refreshObservedWindow();
    onLayoutEvent();
  } else if (notification == ax::FocusedUIElementChangedNotification) {
    restartSettle();
  } else {
    onLayoutEvent();
  }
}

}  // namespace gp
