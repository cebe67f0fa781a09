/*
 * Holds a leaving panel in a list during its fade; the completion takes it out and hands that
 * reference to a later loop turn.
 */
#include "app/focusring/FadingPanels.h"

#include <algorithm>

#include "app/focusring/RingPanel.h"
#include "platform/ui/Application.h"

namespace gp {

FadingPanels::~FadingPanels() {
  // Goes first, so that no fade completion can still change panels_ during the loop below.
  weak_.invalidateWeakPtrs();
  for (const auto& p : panels_) p->orderOut();
}

void FadingPanels::fadeOut(std::shared_ptr<RingPanel> panel, double seconds) {
  RingPanel* raw = panel.get();
  panels_.push_back(std::move(panel));
  raw->animateAlpha(0, {seconds}, weak_.bind([this, raw] {
    auto it = std::find_if(panels_.begin(), panels_.end(), [raw](const auto& p) { return p.get() == raw; });
    if (it == panels_.end()) return;
    std::shared_ptr<RingPanel> done = std::move(*it);
    panels_.erase(it);
    done->orderOut();
    app_.loop().async(weak_.bind([done = std::move(done)](FadingPanels& fading) mutable {
      done.reset();
      // Checked only now: a panel added since the completion holds the call back.
      if (fading.panels_.empty() && fading.whenNoneLeft_) fading.whenNoneLeft_();
    }));
  }));
}

}  // namespace gp
