/*
 * Shows a dot and a name as one centred group and passes clicks to `onClick`, doing nothing while
 * that is unset. It sets no colours: its owner paints the layer, label and dot.
 */
#include "app/settingswindow/StatusChip.h"

#include "app/settings/Theme.h"
#include "platform/ui/GestureRecognizer.h"

namespace gp {

StatusChip::StatusChip(SessionStatus status, const std::string& name)
    : status_(status), dot_(std::make_shared<View>()), label_(std::make_shared<Label>(name)) {
  layer()->name = "statusChip";
  layer()->cornerRadius = 15;
  setFlipped(true);
  dot_->layer()->name = "dot";
  dot_->layer()->cornerRadius = 4;
  label_->setFont(Theme::rounded(12, FontWeight::Semibold));
  label_->setTruncation(TruncationMode::Tail);
  addSubview(dot_);
  addSubview(label_);
  addGestureRecognizer(std::make_shared<ClickGestureRecognizer>([this](GestureRecognizer&) {
    if (onClick) onClick();
  }));
}

void StatusChip::layout() {
  View::layout();
  const Size size = bounds().size;
  const Size l = label_->intrinsicContentSize();
  // A chip 60 wide leaves 36 for the name; a longer one is cut at its tail.
  const double w = std::min(l.width, std::max(0.0, size.width - kLabelRoom));
  // The label sits 7 points right of the middle, the dot 6 points before it.
  const double x = size.width / 2 + 7 - w / 2;
  label_->setFrame(Rect::make(x, (size.height - l.height) / 2, w, l.height));
  dot_->setFrame(Rect::make(x - 6 - 8, (size.height - 8) / 2, 8, 8));
}

}  // namespace gp
