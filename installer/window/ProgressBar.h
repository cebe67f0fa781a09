#pragma once
// A thin bar that fills from the left: a 3-point track with rounded ends
// and a fill as wide as the value (0…1) of the track. A new value slides
// there over 0.25 s unless told otherwise; a resize follows at once.
#include <memory>

#include "platform/ui/View.h"

namespace gp::installer {

class ProgressBar : public View {
 public:
  static constexpr double kHeight = 3;
  static constexpr double kSlide = 0.25;

  ProgressBar();

  double value() const { return value_; }
  // Kept within 0…1.
  void set(double value, bool animated = true);

  void updateLayer() override;

 private:
  std::shared_ptr<Layer> fill_;  // "fill"
  double value_ = 0;
  bool slideNext_ = false;  // the next display animates the fill
};

}  // namespace gp::installer
