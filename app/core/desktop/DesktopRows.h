#pragma once
// The desktop app's windows as rows of the session list: each window is a row
// of its own under one of two pseudo-folders ("Claude App", or "Claude
// Design" for the design surface), numbered per pseudo-folder in the app's
// window order. A row's id follows the window ("desktop:<wid>"), so
// acknowledgements, toasts and jumps stay with it. Scan queue only.
#include <vector>

#include "app/core/desktop/DesktopRowSource.h"
#include "app/core/desktop/DesktopWindow.h"
#include "app/core/model/SessionRow.h"

namespace gp {

class DesktopAppWatcher;

class DesktopRows final : public DesktopRowSource {
 public:
  // The watcher must outlive this source.
  explicit DesktopRows(DesktopAppWatcher& watcher) : watcher_(watcher) {}

  // The rows of the current windows; empty while the desktop app does not run.
  std::vector<SessionRow> desktopRows() override;

  // The rows of one snapshot, without asking the watcher.
  static std::vector<SessionRow> rowsFor(const DesktopSnapshot& snapshot);

 private:
  DesktopAppWatcher& watcher_;
};

}  // namespace gp
