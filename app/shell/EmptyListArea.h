#pragma once
// The popover's list area while the session list is not built in: an empty
// view of the list's size that answers the list's calls by doing nothing.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/core/model/SessionRow.h"
#include "platform/ui/View.h"

namespace gp {

class EmptyListArea : public View {
 public:
  EmptyListArea() { layer()->name = "list"; }

  std::function<void(const SessionRow&)> onJump;
  std::function<void(const std::string& cwd, const std::string& folder)> onHide;
  std::function<void()> onLayoutChange;

  void reload(const std::vector<SessionRow>&) {}
  void resetScrollFollow() {}
  void focusSession(std::int32_t) {}
  void moveKeyboardSelection(int) {}
  bool activateKeyboardSelection() { return false; }
};

}  // namespace gp
