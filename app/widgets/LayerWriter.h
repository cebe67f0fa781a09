#pragma once
// Makes a batch of layer changes either at once or animated: an animated
// writer opens a transaction of the given duration in which each change
// animates from the value shown now to the new one (the model value is set
// first, so the layer rests at the new value when the animation ends). Plain
// changes never animate by themselves, so the instant writer just assigns.
#include <memory>
#include <string_view>

#include "platform/graphics/Layer.h"
#include "platform/graphics/Transactions.h"

namespace gp {

class LayerWriter {
 public:
  // Instant.
  LayerWriter() = default;
  // Animated over `duration` seconds, ease-in-ease-out unless told otherwise.
  LayerWriter(Transactions& transactions, double duration,
              TimingFunction timing = TimingFunction::easeInEaseOut());
  ~LayerWriter();
  LayerWriter(const LayerWriter&) = delete;
  LayerWriter& operator=(const LayerWriter&) = delete;

  bool animated() const { return transactions_ != nullptr; }
  void set(const std::shared_ptr<Layer>& layer, std::string_view keyPath, const AnimationValue& value);

 private:
  Transactions* transactions_ = nullptr;
};

}  // namespace gp
