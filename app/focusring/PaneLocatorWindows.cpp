// The locator's windows, screens and editors.
#include "app/focusring/PaneLocator.h"

#include <algorithm>

#include "app/core/model/EditorApp.h"
#include "app/focusring/PrimaryScreen.h"
#include "platform/system/AXNames.h"
#include "platform/system/Accessibility.h"
#include "platform/system/Screens.h"
#include "platform/system/WindowList.h"

namespace gp {

// A window number of 0 is treated as unknown, in line with editorWindowNumber(), which returns 0
// for no window.
std::optional<std::uint32_t> PaneLocator::focusedWindowID(const AXElement& app) const {
  Accessibility& ax = services_.accessibility;
  auto window = ax.elementAttribute(app, ax::FocusedWindow);
  if (!window || window->isNull()) return std::nullopt;
  auto number = ax.windowNumber(*window);
  if (!number || *number == 0) return std::nullopt;
  return *number;
}

// A window that is there but whose frame cannot be read does not end the search; the next choice
// is tried. Only the first listed window is the last resort, and its failure gives none.
std::optional<ScreenRect> PaneLocator::focusedWindowFrame(const AXElement& app) const {
  Accessibility& ax = services_.accessibility;
  for (const char* which : {ax::FocusedWindow, ax::MainWindow}) {
    auto window = ax.elementAttribute(app, which);
    if (!window || window->isNull()) continue;
    if (auto frame = axFrame(*window)) return frame;
  }
  auto windows = ax.elementsAttribute(app, ax::Windows);
  if (!windows || windows->empty()) return std::nullopt;
  return axFrame(windows->front());
}

std::optional<ScreenRect> PaneLocator::windowFrame(const AXElement& app,
                                                   std::uint32_t windowId) const {
  Accessibility& ax = services_.accessibility;
  auto windows = ax.elementsAttribute(app, ax::Windows);
  if (!windows) return std::nullopt;
  for (const AXElement& window : *windows) {
    auto number = ax.windowNumber(window);
    // Windows whose number cannot be read are skipped. Once the number matches, a failed frame
    // read gives none without looking further.
    if (number && *number == windowId) return axFrame(window);
  }
  return std::nullopt;
}

// The window list runs front to back, so the first match is the front one. Layer 0 keeps out
// menus, panels and other floating windows. The first window of the pid is remembered in case none
// holds the centre.
std::uint32_t PaneLocator::editorWindowNumber(pid_t pid, const ScreenRect& axRect) const {
  const ScreenPoint probe = axRect.center();
  std::uint32_t fallback = 0;
  for (const WindowInfo& w : services_.windows.windows(WindowList::Option::OnScreenOnlyExcludingDesktop)) {
    if (w.ownerPid != pid || w.layer != 0) continue;
    if (fallback == 0) fallback = w.number;
    if (w.bounds.contains(probe)) return w.number;
  }
  return fallback;
}

ScreenRect PaneLocator::screenRectFor(const ScreenRect& axRect) const { return screenRectOf(services_.screens, axRect); }

std::optional<RunningApplication> PaneLocator::activeEditorApp() const { return activeEditorOf(services_.workspace); }

ScreenRect screenRectOf(const Screens& screens, const ScreenRect& axRect) {
  const double height = primaryScreenHeight(screens.screens());
  // The rectangle's bottom edge becomes its new origin. On a primary screen 1080 high, y = 100
  // with height 300 has its bottom at 400 and so gets y = 680.
  return ScreenRect{axRect.x, height - axRect.maxY(), axRect.width, axRect.height};
}

std::optional<RunningApplication> activeEditorOf(const Workspace& workspace) {
  std::optional<RunningApplication> first;
  for (RunningApplication& app : workspace.runningApplications()) {
    if (app.desktopId.empty() || !editorAppFromRawValue(app.desktopId)) continue;
    // An active editor is returned at once, even when an earlier one is already held in `first`.
    if (app.active) return app;
    if (!first) first = std::move(app);
  }
  return first;
}

void PaneLocator::prewarmEditors() const {
  for (EditorApp editor : allEditorApps) {
    auto running = services_.workspace.runningApplications(std::string(rawValue(editor)));
    // The returned element is dropped, since only the settings made on the way matter here.
    if (!running.empty()) openApplication(running.front().pid, kQuickTimeout);
  }
}

}  // namespace gp
