#pragma once
// Ring panels on their way out: each fades to transparent, is ordered out
// when its fade ends and let go on a later turn (its fade's completion runs
// inside the panel's own animation). Panels still fading when the owner goes
// are ordered out at once. Main thread only.
#include <memory>
#include <vector>

#include "platform/foundation/WeakPtr.h"

namespace gp {

class Application;
class RingPanel;

class FadingPanels {
 public:
  explicit FadingPanels(Application& app) : app_(app) {}
  ~FadingPanels();
  FadingPanels(const FadingPanels&) = delete;
  FadingPanels& operator=(const FadingPanels&) = delete;

  void fadeOut(std::shared_ptr<RingPanel> panel, double seconds);
  std::size_t size() const { return panels_.size(); }

 private:
  Application& app_;
  std::vector<std::shared_ptr<RingPanel>> panels_;
  WeakPtrFactory<FadingPanels> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
