#pragma once
// Ring panels on their way out: each fades to transparent, is ordered out
// when its fade ends and let go on a later turn (its fade's completion runs
// inside the panel's own animation). Panels still fading when the owner goes
// are ordered out at once. `whenNoneLeft` runs once the last fading panel
// has been let go (its canvases freed). Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/WeakPtr.h"

namespace gp {

class Application;
class RingPanel;

class FadingPanels {
 public:
  explicit FadingPanels(Application& app, std::function<void()> whenNoneLeft = {})
      : app_(app), whenNoneLeft_(std::move(whenNoneLeft)) {}
  ~FadingPanels();
  FadingPanels(const FadingPanels&) = delete;
  FadingPanels& operator=(const FadingPanels&) = delete;

  void fadeOut(std::shared_ptr<RingPanel> panel, double seconds);
  std::size_t size() const { return panels_.size(); }

 private:
  Application& app_;
  std::function<void()> whenNoneLeft_;
  std::vector<std::shared_ptr<RingPanel>> panels_;
  WeakPtrFactory<FadingPanels> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
