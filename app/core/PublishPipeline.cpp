#include "app/core/PublishPipeline.h"

namespace gp {

void PublishPipeline::addObserver(PublishObserver& observer) {
  observers_.push_back([&observer](const Rows& rows) { observer.published(rows); });
}

void PublishPipeline::publish(Rows rows) {
  for (RowTransform* t : transforms_) rows = t->apply(std::move(rows));
  rows_ = std::move(rows);
  publishing_ = true;
  // Observers read rows_; it stays put until the next publish.
  for (const Step& observe : observers_) observe(rows_);
  publishing_ = false;
  if (render_) render_(displayRows());
}

void PublishPipeline::renderAgain() {
  if (publishing_ || !render_) return;
  render_(displayRows());
}

PublishPipeline::Rows PublishPipeline::displayRows() const {
  Rows shown = rows_;
  for (RowTransform* o : overlays_) shown = o->apply(std::move(shown));
  return shown;
}

}  // namespace gp
