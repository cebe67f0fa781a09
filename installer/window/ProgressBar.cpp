/*
 * Shows a value as a fill layer inside a track layer. set() only stores the value and whether to
 * slide; updateLayer later turns both into the fill's bounds, so of several calls before one
 * display the last one counts.
 */
#include "installer/window/ProgressBar.h"

#include <algorithm>

#include "installer/window/Palette.h"
#include "platform/graphics/AnimationKeyPaths.h"
#include "platform/graphics/Transactions.h"
#include "platform/ui/DisplayCycle.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ViewHost.h"

namespace gp::installer {

ProgressBar::ProgressBar() : fill_(Layer::create()) {
  layer()->name = "progress";
  fill_->name = "fill";
  fill_->anchorPoint = {0, 0};  // grows from the left edge
  fill_->cornerRadius = 1.5;
  layer()->cornerRadius = 1.5;
  layer()->addSublayer(fill_);
  setTranslatesAutoresizingMaskIntoConstraints(false);
  LayoutConstraint::activate({heightAnchor().equalTo(kHeight)});
}

void ProgressBar::set(double value, bool animated) {
  value_ = std::max(0.0, std::min(1.0, value));
  slideNext_ = animated;
  setNeedsDisplay();
}

void ProgressBar::updateLayer() {
  layer()->backgroundColor = resolve(icolor::kTrack);
  fill_->backgroundColor = resolve(icolor::kWorking);
  fill_->position = {0, 0};
  // A track 200 wide at value 0.25 gets a fill 50 wide.
  const Rect target = Rect::make(0, 0, bounds().width() * value_, bounds().height());
  DisplayCycle* cycle = host() ? host()->displayCycle() : nullptr;
  if (slideNext_ && cycle) {
    Transactions& t = cycle->transactions();
    TransactionScope scope(t);
    t.setAnimationDuration(kSlide);
    t.animateValue(fill_, keypath::kBounds, target);
  } else {
    // A slide still under way is removed first, so that it does not go on showing its own bounds
    // over the new ones.
    fill_->removeAnimation(keypath::kBounds);
    fill_->bounds = target;
  }
  // Cleared after use, so a later redraw, such as one after a resize, places the fill without
  // sliding.
  slideNext_ = false;
}

}  // namespace gp::installer
