#include "app/core/desktop/EditorWindowScanner.h"

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/system/AXNames.h"
#include "platform/system/Accessibility.h"
#include "platform/system/WindowList.h"
#include "platform/system/Workspace.h"

namespace gp {

EditorWindowScanner::EditorWindowScanner(const WindowList& windows, const Workspace& workspace,
                                         Accessibility& accessibility, const WallClock& clock)
    : windows_(windows), workspace_(workspace), accessibility_(accessibility), clock_(clock) {}

void EditorWindowScanner::requestForceScan() {
  std::lock_guard lock(forceMutex_);
  pendingForce_ = true;
}

bool EditorWindowScanner::takeForceScan() {
  std::lock_guard lock(forceMutex_);
  bool forced = pendingForce_;
  pendingForce_ = false;
  return forced;
}

bool EditorWindowScanner::decide(const std::set<std::uint32_t>& live, bool forced, double now) {
  const bool changed = live != liveWindowIds_;
  liveWindowIds_ = live;
  if (!changed && !forced && now - lastFullScan_ < kFullScanInterval) return false;
  lastFullScan_ = now;
  return true;
}

std::vector<EditorWindowScanner::Editor> EditorWindowScanner::runningEditors() const {
  // One listing for every kind of editor: on a display each listing reads
  // every window and the processes that own them.
  const std::vector<RunningApplication> running = workspace_.runningApplications();
  std::vector<Editor> out;
  for (EditorApp app : allEditorApps) {
    auto first = std::find_if(running.begin(), running.end(), [&](const RunningApplication& r) {
      return r.desktopId == rawValue(app);
    });
    if (first != running.end()) out.push_back({app, first->pid});
  }
  return out;
}

EditorWindowScanner::Result EditorWindowScanner::scan() {
  Result result;
  const std::vector<Editor> editors = runningEditors();
  std::vector<WindowInfo> editorWindows;
  for (WindowInfo& w : windows_.windows(WindowList::Option::All)) {
    if (w.layer != 0) continue;
    for (const Editor& e : editors) {
      if (w.ownerPid != e.pid) continue;
      result.live.insert(w.number);
      editorWindows.push_back(std::move(w));
      break;
    }
  }
  const bool forced = takeForceScan();
  if (decide(result.live, forced, clock_.now())) result.seen = readWindows(editors, editorWindows);
  return result;
}

std::optional<std::uint32_t> EditorWindowScanner::listedNumber(const std::vector<WindowInfo>& listed, int pid,
                                                               const std::string& title) {
  std::optional<std::uint32_t> found;
  for (const WindowInfo& w : listed) {
    if (w.ownerPid != pid || w.name != title || w.number == 0) continue;
    if (found) return std::nullopt;  // two windows of one title: the list cannot tell them apart
    found = w.number;
  }
  return found;
}

std::vector<ScannedWindow> EditorWindowScanner::readWindows(const std::vector<Editor>& editors,
                                                            const std::vector<WindowInfo>& listed) const {
  std::vector<ScannedWindow> seen;
  for (const Editor& e : editors) {
    const std::size_t before = seen.size();
    AXElement app = accessibility_.applicationElement(e.pid);
    (void)accessibility_.setMessagingTimeout(app, kMessagingTimeout);
    // No permission, busy or gone: this editor's accessibility gives nothing.
    if (auto windows = accessibility_.elementsAttribute(app, ax::Windows)) {
      for (const AXElement& window : *windows) {
        auto title = accessibility_.stringAttribute(window, ax::Title);
        if (!title || title->empty()) continue;
        // A window the list names by the same title is that window: the
        // tree's number is judged from the frame, which two maximised
        // windows share.
        std::optional<std::uint32_t> wid = listedNumber(listed, e.pid, *title);
        if (!wid) {
          auto reported = accessibility_.windowNumber(window);
          if (reported) wid = *reported;
        }
        if (!wid || *wid == 0) continue;
        seen.push_back({*wid, *title, window, e.app});
      }
    }
    if (seen.size() != before) continue;
    // Where accessibility has no window of the editor (a desktop without
    // it), the window server's own titles stand in; such a window has no
    // element and is raised by its number.
    for (const WindowInfo& w : listed) {
      if (w.ownerPid != e.pid || w.number == 0 || w.name.empty()) continue;
      seen.push_back({w.number, w.name, AXElement(), e.app});
    }
  }
  return seen;
}

}  // namespace gp
