#pragma once
// The main window's Sessions tab: its session list over the shared model,
// and the hidden-projects bar under it (8 points above the bottom, the list
// ending 4 points above the bar, or above where a hidden bar would begin).
// It only places what the window's controller built. Flipped. Main thread
// only.
#include <memory>

#include "app/shell/SessionListView.h"
#include "app/widgets/HiddenBar.h"
#include "platform/ui/View.h"

namespace gp {

class SessionsPane : public View {
 public:
  static constexpr double kListToBar = 4, kBarBottom = 8;

  SessionsPane(std::shared_ptr<SessionListView> list, std::shared_ptr<HiddenBar> hiddenBar);

  void layout() override;

 private:
  std::shared_ptr<SessionListView> list_;
  std::shared_ptr<HiddenBar> hiddenBar_;
};

}  // namespace gp
