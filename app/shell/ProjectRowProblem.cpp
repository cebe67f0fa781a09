// The row's word on a folder that did not open (ProjectRowView::showProblem).
#include "app/shell/ProjectRowView.h"

namespace gp {

ProjectRowView::~ProjectRowView() { problemTimer_.invalidate(); }

void ProjectRowView::showProblem(const std::string& text) {
  problemLabel_->setText(text);
  problemLabel_->setHidden(false);
  setToolTip(text);
  applyVisibility();
  setNeedsLayout();
  // A second failure shows for its own full time.
  problemTimer_.invalidate();
  problemTimer_ = ctx_.loop().addTimer(kProblemSeconds, false, weak_.bind([](ProjectRowView& self) {
    self.problemTimer_ = LoopHandle();
    self.problemLabel_->setHidden(true);
    self.setToolTip(std::nullopt);
    self.applyVisibility();
    self.setNeedsLayout();
  }));
}

}  // namespace gp
