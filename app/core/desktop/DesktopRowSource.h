#pragma once
// Where discovery gets the rows of the desktop app's windows. The desktop
// watcher implements it; discovery calls it only while at least one of the
// two pseudo-folders is shown, on the scan queue.
#include <vector>

#include "app/core/model/SessionRow.h"

namespace gp {

class DesktopRowSource {
 public:
  virtual ~DesktopRowSource() = default;
  virtual std::vector<SessionRow> desktopRows() = 0;
};

}  // namespace gp
