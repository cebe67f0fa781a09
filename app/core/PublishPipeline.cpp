/*
 * Keeps the transformed rows in rows_, which the observers read and each render overlays afresh,
 * so marks never pile up in the published rows.
 */
#include "app/core/PublishPipeline.h"

namespace gp {

void PublishPipeline::publish(Rows rows) {
  rows_ = steps_.acknowledgements.apply(std::move(rows));
  publishing_ = true;
  // The observers read rows_; it stays put until the next publish.
  steps_.focusRing.published(rows_);
  steps_.projectHistory(rows_);
  steps_.usageSnapshot(rows_);
  steps_.capsule.published(rows_);
  steps_.capsuleTick(rows_);
  steps_.changeLog.published(rows_);
  steps_.attention.published(rows_);
  // Lowered before the lists render, so a renderAgain() from there isn't ignored.
  publishing_ = false;
  steps_.lists(displayRows());
}

void PublishPipeline::renderAgain() {
  if (publishing_) return;
  steps_.lists(displayRows());
}

PublishPipeline::Rows PublishPipeline::displayRows() const { return steps_.checking.apply(rows_); }

}  // namespace gp
