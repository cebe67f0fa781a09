/*
 * An animated writer's lifetime is one transaction: the constructor opens it and sets its timing,
 * set() adds changes to it, and the destructor commits it. The batch therefore ends where the
 * writer goes out of scope.
 */
#include "app/widgets/LayerWriter.h"

namespace gp {

LayerWriter::LayerWriter(Transactions& transactions, double duration, TimingFunction timing)
    : transactions_(&transactions) {
  transactions_->begin();
  transactions_->setDisableActions(false);
  transactions_->setAnimationDuration(duration);
  transactions_->setAnimationTimingFunction(timing);
}

LayerWriter::~LayerWriter() {
  if (transactions_) transactions_->commit();
}

void LayerWriter::set(const std::shared_ptr<Layer>& layer, std::string_view keyPath,
                      const AnimationValue& value) {
  // A null layer is skipped, so a caller may pass one it has not built.
  if (!layer) return;
  if (transactions_) {
    // Animate only a real change, so a re-apply of the same look adds nothing.
    std::optional<AnimationValue> current = layer->value(keyPath);
    if (current && *current == value) return;
    transactions_->animateValue(layer, keyPath, value);
    return;
  }
  layer->setValue(keyPath, value);
}

}  // namespace gp
